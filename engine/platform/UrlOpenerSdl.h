// The URL opener on the desktop: SDL_OpenURL, never a shell.
// Relies on SDL2 2.0.14 or later.
#pragma once

#include "engine/platform/UrlOpener.h"

namespace engine {

// Opens only http:// and https:// addresses without control characters, so a value from
// content or a server cannot start some other handler.
class UrlOpenerSdl : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace engine
