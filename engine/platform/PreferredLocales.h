// The device's preferred locales, best first, as "language" or "language_COUNTRY".
// Relies on SDL, which reads the desktop's locale variables or the browser's navigator.languages.
#pragma once

#include <string>
#include <vector>

namespace engine {

std::vector<std::string> PreferredLocales();

}  // namespace engine
