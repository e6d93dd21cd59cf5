// The URL opener on the desktop: SDL_OpenURL, never a shell.
// Relies on SDL2 2.0.14 or later; failures go to the engine log.
#include "engine/platform/UrlOpenerSdl.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

namespace {

bool IsWebAddress(const std::string& url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  const bool clean = std::none_of(url.begin(), url.end(), [](char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return u < 0x20 || u == 0x7f;
  });
  return web && clean;
}

}  // namespace

bool UrlOpenerSdl::Open(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Errorf("UrlOpener: refusing to open \"{}\": only web addresses are opened", url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Errorf("UrlOpener: could not open {}: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
