// Decoding of WAV files into the clip format.
// Relies on SDL_LoadWAV, which works before SDL's audio is initialised.
#include "engine/audio/WavDecoder.h"

#include <SDL_audio.h>
#include <SDL_error.h>

#include "engine/content/ContentError.h"

namespace engine {

Pcm DecodeWav(const std::string& file, const std::string& fileName) {
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &format, &buffer, &length))
    throw ContentError(fileName, "", std::string("cannot decode WAV: ") + SDL_GetError());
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
