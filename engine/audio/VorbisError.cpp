// Texts for libvorbisfile's error codes.
// Relies on libvorbisfile's codes.
#include "engine/audio/VorbisError.h"

#include <vorbis/codec.h>

namespace engine {

// Turns a libvorbisfile error code into a short phrase for error messages; the result is a string
// literal even for an unlisted code, so it is never null and needs no freeing.
const char* VorbisError(int code) {
  switch (code) {
    case OV_EREAD:
      return "read error";
    case OV_ENOTVORBIS:
      return "not an Ogg Vorbis stream";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_EBADHEADER:
      return "bad Vorbis header";
    case OV_EFAULT:
      return "decoder fault";
    case OV_EBADLINK:
      return "damaged stream";
    default:
      return "unreadable stream";
  }
}

}  // namespace engine
