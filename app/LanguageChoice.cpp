// The session's first language, from the command line, the saved choice or the device.
// Relies on Localization::ChooseLanguage and Log.
#include "app/LanguageChoice.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/ui/Localization.h"

namespace aerolune {

// Tries each source in turn and returns the first that exactly matches an entry of available, so
// with {"fr", "de"}, setting "xx" and stored "de" it logs one error and returns "de".
std::string ChooseLanguage(const LanguageSources& sources,
                           const std::vector<std::string>& available) {
  auto known = [&](const std::string& language) {
    return std::find(available.begin(), available.end(), language) != available.end();
  };
  // Empty means not given, so it falls through without an error.
  if (!sources.setting.empty()) {
    if (known(sources.setting)) return sources.setting;
    engine::Log::Errorf("Setting ui.language: \"{}\" is not a language of content/Strings",
                        sources.setting);
  }
  if (!sources.stored.empty()) {
    if (known(sources.stored)) return sources.stored;
    engine::Log::Errorf("Preference Language: \"{}\" is not a language of content/Strings",
                        sources.stored);
  }
  // The device's result is checked too, since its rule isn't passed available; a miss here is not
  // logged.
  const std::string device = engine::Localization::ChooseLanguage(sources.deviceLocales);
  if (known(device)) return device;
  // The order of available matters here: its first entry is the last resort.
  return available.empty() ? engine::Localization::kDefaultLanguage : available.front();
}

}  // namespace aerolune
