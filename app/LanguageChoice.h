// LanguageChoice: which string table a session shows first: the setting "ui.language",
// else the language the player chose, else the device's preference.
// Relies on Localization's rule for device locales.
#pragma once

#include <string>
#include <vector>

namespace aerolune {

struct LanguageSources {
  std::string setting;                     // "ui.language"; empty when not given
  std::string stored;                      // the "Language" preference; empty when never chosen
  std::vector<std::string> deviceLocales;  // best first
};

// The language to show, always one of available. A setting or stored value naming no table
// is logged (with where it came from) and passed over.
std::string ChooseLanguage(const LanguageSources& sources,
                           const std::vector<std::string>& available);

}  // namespace aerolune
