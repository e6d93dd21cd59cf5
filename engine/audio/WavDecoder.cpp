// Decoding of WAV files into the clip format, and their chunk headers.
// Relies on SDL_LoadWAV, which works before SDL's audio is initialised.
#include "engine/audio/WavDecoder.h"

#include <SDL_audio.h>
#include <SDL_error.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "engine/content/ContentError.h"

namespace engine {

namespace {

// Reads WAV files in two independent ways. ReadWavHeader walks the RIFF chunks itself to find
// channels, rate and length without loading samples, and raises its errors through Bad. DecodeWav
// has SDL load the whole file and passes the samples to ConvertToClipFormat.
uint32_t Le(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  // Working from the last byte down gives the same result on any host: 44 AC 00 00 in hex becomes
  // 0xAC44, which is 44100.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

[[noreturn]] void Bad(const std::string& fileName, const std::string& why) {
  throw ContentError(fileName, "", "cannot decode WAV: " + why);
}

}  // namespace

std::optional<WavHeader> ReadWavHeader(const std::string& file, const std::string& fileName) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Bad(fileName, "cannot open the file");
  in.seekg(0, std::ios::end);
  const int64_t fileSize = static_cast<int64_t>(in.tellg());
  in.seekg(0);
  std::array<uint8_t, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
      std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    Bad(fileName, "not a RIFF WAVE file");
  std::optional<WavHeader> h;
  bool plain = false;
  int blockAlign = 0;
  for (;;) {
    std::array<uint8_t, 8> chunk{};
    if (!in.read(reinterpret_cast<char*>(chunk.data()), chunk.size()))
      Bad(fileName, h ? "no data chunk" : "no fmt chunk");
    const uint32_t size = Le(chunk.data() + 4, 4);
    // Kept in 64 bits, so that adding a chunk size near 4 GB in the seek below does not wrap.
    const int64_t at = static_cast<int64_t>(in.tellg());
    if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
      std::array<uint8_t, 40> fmt{};
      // A longer fmt chunk is read only up to 40 bytes, and a shorter one leaves the rest zero;
      // the seek at the loop's end goes by the full size either way.
      const size_t n = std::min<size_t>(size, fmt.size());
      if (size < 16 ||
          !in.read(reinterpret_cast<char*>(fmt.data()), static_cast<std::streamsize>(n)))
        Bad(fileName, "fmt chunk too short");
      uint32_t tag = Le(fmt.data(), 2);
      // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format's first two bytes.
      if (tag == 0xFFFE && size >= 26) tag = Le(fmt.data() + 24, 2);
      h = WavHeader{static_cast<int>(Le(fmt.data() + 2, 2)),
                    static_cast<int>(Le(fmt.data() + 4, 4)), 0};
      blockAlign = static_cast<int>(Le(fmt.data() + 12, 2));
      // Tag 1 is integer PCM and 3 is float; in both, each frame takes blockAlign bytes, so the
      // length follows from the data size.
      plain = tag == 1 || tag == 3;
      // A rate of 2^31 or more turns negative in the cast, so it is refused here too.
      if (h->channels <= 0 || h->frequency <= 0) Bad(fileName, "no channels or no sample rate");
    } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
      if (!h) Bad(fileName, "data chunk before the fmt chunk");
      if (!plain || blockAlign <= 0) return std::nullopt;
      // The data chunk may claim more than the file holds: with 1000 bytes claimed, 400 present
      // and a blockAlign of 4, the result is 100 frames.
      const int64_t held = std::clamp<int64_t>(fileSize - at, 0, size);
      h->frames = held / blockAlign;
      return h;
    }
    // Chunks are padded to an even size.
    in.seekg(at + size + (size & 1));
    if (!in) Bad(fileName, "truncated chunk");
  }
}

Pcm DecodeWav(const std::string& file, const std::string& fileName) {
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &format, &buffer, &length))
    throw ContentError(fileName, "", std::string("cannot decode WAV: ") + SDL_GetError());
  // SDL allocated the buffer, so it is freed both after the conversion and when the conversion
  // throws.
  try {
    Pcm pcm =
        ConvertToClipFormat(format.format, format.channels, format.freq, buffer, length, fileName);
    SDL_FreeWAV(buffer);
    return pcm;
  } catch (...) {
    SDL_FreeWAV(buffer);
    throw;
  }
}

}  // namespace engine
