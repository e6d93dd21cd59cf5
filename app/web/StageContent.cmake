# The browser's copy of content/: what the game loads, in the forms that download quickest.
# Models go as their binary caches alone (their OBJ text stays out), sound effects as Ogg
# Vorbis instead of WAV, and the notes and scripts of generated content stay out.
# cmake -DSRC=<content> -DDST=<staging folder> [-DOGGENC=<oggenc>] -P StageContent.cmake
file(REMOVE_RECURSE "${DST}")
file(GLOB_RECURSE _files RELATIVE "${SRC}" "${SRC}/*")
foreach(_f IN LISTS _files)
  if(_f MATCHES "(^|/)README\\.md$" OR _f MATCHES "\\.(py|obj)$")
    continue()
  endif()
  get_filename_component(_dir "${DST}/${_f}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  if(_f MATCHES "\\.wav$" AND OGGENC)
    string(REGEX REPLACE "\\.wav$" ".ogg" _ogg "${_f}")
    if(EXISTS "${SRC}/${_ogg}")
      message(FATAL_ERROR "StageContent: content/${_f} and content/${_ogg} would be one sound")
    endif()
    execute_process(COMMAND "${OGGENC}" --quiet --quality 4 -o "${DST}/${_ogg}" "${SRC}/${_f}"
                    RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "StageContent: oggenc could not encode content/${_f}")
    endif()
  else()
    file(COPY_FILE "${SRC}/${_f}" "${DST}/${_f}")
  endif()
endforeach()
