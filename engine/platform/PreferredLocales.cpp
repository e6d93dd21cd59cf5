// SDL's preferred-locale list turned into plain strings.
// Relies on SDL_GetPreferredLocales (SDL 2.0.14 and later).
#include "engine/platform/PreferredLocales.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> PreferredLocales() {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  for (const SDL_Locale* l = locales; l->language; ++l)
    out.push_back(l->country ? std::string(l->language) + "_" + l->country : l->language);
  SDL_free(locales);
  return out;
}

}  // namespace engine
