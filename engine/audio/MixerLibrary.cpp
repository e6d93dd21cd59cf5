// Binding SDL_mixer's functions: dlopen and dlsym on the desktop, the linked ones in the browser.
// Relies on SharedLibrary and SDL_mixer's ABI, whose soname pins the version.
#include "engine/audio/MixerLibrary.h"

#include "engine/platform/SharedLibrary.h"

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

bool Bind(MixerLibrary& m, std::string& error) {
  void* handle = SharedLibrary::Open(kSoname, error);
  if (!handle) return false;
  const auto Resolve = [&](const char* name, auto& out) {
    return SharedLibrary::Resolve(handle, kSoname, name, out, error);
  };
  return Resolve("Mix_OpenAudio", m.OpenAudio) && Resolve("Mix_CloseAudio", m.CloseAudio) &&
         Resolve("Mix_QuerySpec", m.QuerySpec) &&
         Resolve("Mix_AllocateChannels", m.AllocateChannels) &&
         Resolve("Mix_LoadWAV_RW", m.LoadWAV_RW) && Resolve("Mix_QuickLoad_RAW", m.QuickLoad_RAW) &&
         Resolve("Mix_FreeChunk", m.FreeChunk) &&
         Resolve("Mix_PlayChannelTimed", m.PlayChannelTimed) &&
         Resolve("Mix_HaltChannel", m.HaltChannel) && Resolve("Mix_Pause", m.Pause) &&
         Resolve("Mix_Resume", m.Resume) && Resolve("Mix_Playing", m.Playing) &&
         Resolve("Mix_Volume", m.Volume) && Resolve("Mix_HookMusic", m.HookMusic) &&
         Resolve("Mix_SetPostMix", m.SetPostMix);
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
