// Binding SDL_mixer's functions: dlopen and dlsym on the desktop, the linked ones in the browser.
// Relies on libdl (glibc) and SDL_mixer's ABI, whose soname pins the version.
#include "engine/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

namespace {

struct Bound {
  bool tried = false;
  bool ok = false;
  std::string error;
  MixerLibrary lib{};
};

// Loaded once per process and never unloaded: SDL_mixer keeps threads and hooks.
Bound& State() {
  static Bound bound;
  return bound;
}

#ifdef __EMSCRIPTEN__
bool Bind(MixerLibrary& m, std::string&) {
  m = {Mix_OpenAudio,   Mix_CloseAudio,    Mix_QuerySpec, Mix_AllocateChannels,
       Mix_LoadWAV_RW,  Mix_QuickLoad_RAW, Mix_FreeChunk, Mix_PlayChannelTimed,
       Mix_HaltChannel, Mix_Pause,         Mix_Resume,    Mix_Playing,
       Mix_Volume,      Mix_HookMusic,     Mix_SetPostMix};
  return true;
}
#else
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

template <typename F>
bool Resolve(void* handle, const char* name, F& out, std::string& error) {
  void* p = dlsym(handle, name);
  if (!p) {
    error = std::string(kSoname) + " has no " + name;
    return false;
  }
  out = reinterpret_cast<F>(p);
  return true;
}

bool Bind(MixerLibrary& m, std::string& error) {
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("cannot load ") + kSoname + ": " + (why ? why : "unknown reason");
    return false;
  }
  return Resolve(handle, "Mix_OpenAudio", m.OpenAudio, error) &&
         Resolve(handle, "Mix_CloseAudio", m.CloseAudio, error) &&
         Resolve(handle, "Mix_QuerySpec", m.QuerySpec, error) &&
         Resolve(handle, "Mix_AllocateChannels", m.AllocateChannels, error) &&
         Resolve(handle, "Mix_LoadWAV_RW", m.LoadWAV_RW, error) &&
         Resolve(handle, "Mix_QuickLoad_RAW", m.QuickLoad_RAW, error) &&
         Resolve(handle, "Mix_FreeChunk", m.FreeChunk, error) &&
         Resolve(handle, "Mix_PlayChannelTimed", m.PlayChannelTimed, error) &&
         Resolve(handle, "Mix_HaltChannel", m.HaltChannel, error) &&
         Resolve(handle, "Mix_Pause", m.Pause, error) &&
         Resolve(handle, "Mix_Resume", m.Resume, error) &&
         Resolve(handle, "Mix_Playing", m.Playing, error) &&
         Resolve(handle, "Mix_Volume", m.Volume, error) &&
         Resolve(handle, "Mix_HookMusic", m.HookMusic, error) &&
         Resolve(handle, "Mix_SetPostMix", m.SetPostMix, error);
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
  Bound& b = State();
  if (!b.tried) {
    b.tried = true;
    b.ok = Bind(b.lib, b.error);
  }
  if (!b.ok) {
    error = b.error;
    return nullptr;
  }
  return &b.lib;
}

bool MixerLibrary::Loaded() {
  return State().tried && State().ok;
}

}  // namespace engine
