// Decoding of WAV files into the clip format, without an audio device, and
// reading a PCM WAV's layout and length from its chunks without its samples.
// Relies on SDL_LoadWAV and the Pcm conversion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/audio/Pcm.h"

namespace engine {

// Throws ContentError naming fileName when the file is not a WAV SDL can read.
Pcm DecodeWav(const std::string& file, const std::string& fileName);

struct WavHeader {
  int channels = 0;    // as the file has them
  int frequency = 0;   // as the file has it
  int64_t frames = 0;  // sample frames in the data chunk (as much of it as the file holds)
};

// The layout of a plain PCM or float WAV. Empty for a compressed one (ADPCM and the
// like), whose length only a decode tells. Throws ContentError naming fileName for a
// file whose RIFF chunks or format are not a WAV's.
std::optional<WavHeader> ReadWavHeader(const std::string& file, const std::string& fileName);

}  // namespace engine
