// Decoding of WAV files into the clip format, without an audio device.
// Relies on SDL_LoadWAV and the Pcm conversion.
#pragma once

#include <string>

#include "engine/audio/Pcm.h"

namespace engine {

// Throws ContentError naming fileName when the file is not a WAV SDL can read.
Pcm DecodeWav(const std::string& file, const std::string& fileName);

}  // namespace engine
