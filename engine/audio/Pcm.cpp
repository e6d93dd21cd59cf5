// Conversion of decoded samples into the clip format.
// Relies on SDL_AudioStream, which needs no audio device.
#include "engine/audio/Pcm.h"

#include <SDL_audio.h>
#include <SDL_error.h>

#include <cstring>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentError.h"

namespace engine {

namespace {
// The byte that means silence in a sample format; for 16-bit unsigned samples,
// the high or the low byte of 0x8000 as the format orders them.
uint8_t SilenceByte(uint16_t format, bool secondByte) {
  if (SDL_AUDIO_ISSIGNED(format)) return 0;
  if (SDL_AUDIO_BITSIZE(format) == 8) return 0x80;
  const bool highFirst = SDL_AUDIO_ISBIGENDIAN(format);
  return (highFirst != secondByte) ? 0x80 : 0x00;
}
}  // namespace

Pcm ConvertToClipFormat(uint16_t sdlFormat, int channels, int frequency, const uint8_t* bytes,
                        size_t length, const std::string& fileName) {
  Pcm out;
  out.channels = channels >= 2 ? 2 : 1;
  if (sdlFormat == AUDIO_S16SYS && channels == out.channels && frequency == AudioClip::kFrequency) {
    out.samples.resize(length / sizeof(int16_t));
    // A file with no samples may hand over no buffer at all, and memcpy from null is undefined
    // even for no bytes.
    if (!out.samples.empty())
      std::memcpy(out.samples.data(), bytes, out.samples.size() * sizeof(int16_t));
    return out;
  }
  if (channels < 1 || channels > 255 || frequency <= 0)
    throw ContentError(fileName, "", "unsupported sample layout");
  if (length == 0) return out;

  struct StreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
  };
  std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(SDL_NewAudioStream(
      static_cast<SDL_AudioFormat>(sdlFormat), static_cast<Uint8>(channels), frequency,
      AUDIO_S16SYS, static_cast<Uint8>(out.channels), AudioClip::kFrequency));
  if (!stream) throw ContentError(fileName, "", std::string("cannot convert: ") + SDL_GetError());
  // SDL's resampler keeps back a tail even after a flush, so the input goes in
  // with silence after it and the output is cut to the input's exact duration.
  const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(sdlFormat) / 8) * channels;
  const int64_t inputFrames = static_cast<int64_t>(length / frameBytes);
  const int64_t outputFrames = (inputFrames * AudioClip::kFrequency + frequency / 2) / frequency;
  std::vector<uint8_t> padded(bytes, bytes + inputFrames * frameBytes);
  padded.resize(padded.size() + static_cast<size_t>(frequency / 10 + 1024) * frameBytes,
                SilenceByte(sdlFormat, false));
  if (!SDL_AUDIO_ISSIGNED(sdlFormat) && SDL_AUDIO_BITSIZE(sdlFormat) == 16)
    for (size_t i = static_cast<size_t>(inputFrames) * frameBytes; i + 1 < padded.size(); i += 2) {
      padded[i] = SilenceByte(sdlFormat, false);
      padded[i + 1] = SilenceByte(sdlFormat, true);
    }
  if (SDL_AudioStreamPut(stream.get(), padded.data(), static_cast<int>(padded.size())) != 0)
    throw ContentError(fileName, "", std::string("cannot convert: ") + SDL_GetError());
  SDL_AudioStreamFlush(stream.get());
  int16_t piece[4096];
  for (;;) {
    const int got = SDL_AudioStreamGet(stream.get(), piece, sizeof piece);
    if (got < 0) throw ContentError(fileName, "", std::string("cannot convert: ") + SDL_GetError());
    if (got == 0) break;
    out.samples.insert(out.samples.end(), piece, piece + got / static_cast<int>(sizeof(int16_t)));
  }
  out.samples.resize(static_cast<size_t>(outputFrames) * static_cast<size_t>(out.channels), 0);
  return out;
}

}  // namespace engine
