// Decoded samples in the clip format (16-bit, 1 or 2 channels, 44100 Hz) and the
// conversion into it from whatever a file held. Relies on SDL2's audio streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Pcm {
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved
};

// `sdlFormat` is an SDL_AudioFormat; more than two channels mix down to stereo.
// Throws ContentError naming fileName when SDL cannot convert the format.
Pcm ConvertToClipFormat(uint16_t sdlFormat, int channels, int frequency, const uint8_t* bytes,
                        size_t length, const std::string& fileName);

}  // namespace engine
