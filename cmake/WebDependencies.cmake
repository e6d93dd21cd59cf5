# The browser build's libraries: the static WebAssembly builds scripts/web-deps made from
# Debian's source packages, and the header-only ones from their Debian packages' headers.
# Defines the same target names the desktop build finds, so the modules link alike.

set(_emver_file "${EMSCRIPTEN_ROOT_PATH}/emscripten-version.txt")
file(READ "${_emver_file}" _emver)
string(REGEX REPLACE "[\"\n ]" "" _emver "${_emver}")
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_cache "$ENV{XDG_CACHE_HOME}")
else()
  set(_cache "$ENV{HOME}/.cache")
endif()
set(AEROLUNE_WEB_DEPS "${_cache}/aerolune/web/emscripten-${_emver}/deps.cmake"
    CACHE FILEPATH "The list of web libraries written by scripts/web-deps")
if(NOT EXISTS "${AEROLUNE_WEB_DEPS}")
  message(FATAL_ERROR "No web libraries at ${AEROLUNE_WEB_DEPS}: run scripts/setup --web")
endif()
include("${AEROLUNE_WEB_DEPS}")

# prefix_of(VAR NAME): the cached prefix whose folder starts with NAME-
function(prefix_of var name)
  foreach(p IN LISTS AEROLUNE_WEB_PREFIXES)
    get_filename_component(_leaf "${p}" NAME)
    if(_leaf MATCHES "^${name}-")
      set(${var} "${p}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "The web libraries lack ${name}: run scripts/setup --web")
endfunction()

function(web_library target)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  if(W_INCLUDES)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}")
  endif()
  if(W_LIBS)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${W_LIBS}")
  endif()
  if(W_DEFINES)
    set_target_properties(${target} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${W_DEFINES}")
  endif()
  if(W_OPTIONS)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_OPTIONS "${W_OPTIONS}")
  endif()
endfunction()

prefix_of(_sdl2 sdl2)
prefix_of(_mixer sdl2_mixer)
prefix_of(_bullet bullet)
prefix_of(_freetype freetype)
prefix_of(_ogg ogg)
prefix_of(_vorbis vorbis)
prefix_of(_sqlite sqlite)
set(_h "${AEROLUNE_WEB_HEADERS}")

# SDL2's headers as -I: emscripten puts its own SDL 1 headers on the system include path,
# and -I is searched before any system folder.
web_library(SDL2::SDL2 LIBS "${_sdl2}/lib/libSDL2.a")
set_target_properties(SDL2::SDL2 PROPERTIES
  INTERFACE_COMPILE_OPTIONS "-I${_sdl2}/include/SDL2;-I${_sdl2}/include")
web_library(PkgConfig::SDL2_MIXER LIBS "${_mixer}/lib/libSDL2_mixer.a;SDL2::SDL2")
set_target_properties(PkgConfig::SDL2_MIXER PROPERTIES
  INTERFACE_COMPILE_OPTIONS "-I${_mixer}/include/SDL2")
web_library(PkgConfig::VORBISFILE INCLUDES "${_vorbis}/include;${_ogg}/include"
            LIBS "${_vorbis}/lib/libvorbisfile.a;${_vorbis}/lib/libvorbis.a;${_ogg}/lib/libogg.a")
web_library(Freetype::Freetype INCLUDES "${_freetype}/include/freetype2"
            LIBS "${_freetype}/lib/libfreetype.a")
web_library(SQLite::SQLite3 INCLUDES "${_sqlite}/include" LIBS "${_sqlite}/lib/libsqlite3.a")
set(BULLET_INCLUDE_DIRS "${_bullet}/include/bullet")
set(BULLET_LIBRARIES
    "${_bullet}/lib/libBulletDynamics.a;${_bullet}/lib/libBulletCollision.a;${_bullet}/lib/libLinearMath.a")

# Header-only: the Debian headers, through a folder that holds nothing else of the host's.
web_library(glm::glm INCLUDES "${_h}")
web_library(nlohmann_json::nlohmann_json INCLUDES "${_h}")
web_library(CLI11::CLI11 INCLUDES "${_h}")
web_library(fmt::fmt INCLUDES "${_h}" DEFINES "FMT_HEADER_ONLY=1")
# stb and tinyobjloader are header libraries on Debian too (plus a compiled copy for the
# desktop); the browser build compiles their implementations once, in cmake/web/.
add_library(stb STATIC "${CMAKE_SOURCE_DIR}/cmake/web/StbImplementation.c")
target_include_directories(stb SYSTEM PUBLIC "${_h}")
add_library(tinyobjloader_impl STATIC "${CMAKE_SOURCE_DIR}/cmake/web/TinyObjImplementation.cpp")
target_include_directories(tinyobjloader_impl SYSTEM PUBLIC "${_h}")
add_library(tinyobjloader::tinyobjloader ALIAS tinyobjloader_impl)

# What the desktop needs and the browser has in other forms: GL comes from WebGL2, HTTPS
# from fetch, threads are not used.
web_library(PkgConfig::EPOXY)
web_library(CURL::libcurl)
web_library(OpenSSL::SSL)
web_library(OpenSSL::Crypto)
web_library(Threads::Threads)
