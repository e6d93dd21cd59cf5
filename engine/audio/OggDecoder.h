// Decoding of Ogg Vorbis files into the clip format, without an audio device.
// Relies on libvorbisfile and the Pcm conversion.
#pragma once

#include <string>

#include "engine/audio/Pcm.h"

namespace engine {

// Throws ContentError naming fileName when the file is not an Ogg Vorbis stream.
Pcm DecodeOgg(const std::string& file, const std::string& fileName);

}  // namespace engine
