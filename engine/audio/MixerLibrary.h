// SDL_mixer's functions, bound when a backend first opens a sound device: on the
// desktop the library is loaded only then, so a run without sound never maps it or
// the codec and sound-server libraries it brings; the browser links it in.
// Relies on dlopen (desktop) or the statically linked SDL_mixer (browser).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
  int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
  void (*CloseAudio)();
  int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
  int (*AllocateChannels)(int channels);
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
  Mix_Chunk* (*QuickLoad_RAW)(Uint8* bytes, Uint32 length);
  void (*FreeChunk)(Mix_Chunk* chunk);
  int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
  int (*HaltChannel)(int channel);
  void (*Pause)(int channel);
  void (*Resume)(int channel);
  int (*Playing)(int channel);
  int (*Volume)(int channel, int volume);
  void (*HookMusic)(void (*mix)(void* user, Uint8* stream, int bytes), void* user);
  void (*SetPostMix)(void (*mix)(void* user, Uint8* stream, int bytes), void* user);

  // The library, loaded on the first call; null, with the reason in `error`, when it
  // or one of its functions is missing (then every later call says the same).
  static const MixerLibrary* Get(std::string& error);
  // Whether Get has loaded it in this process, for the check that a silent run does not.
  static bool Loaded();
};

}  // namespace engine
