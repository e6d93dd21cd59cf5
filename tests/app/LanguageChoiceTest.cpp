// The first language of a session: the setting over the saved choice over the device, bad
// values named and passed over; and a recording keeps the language it ran in.
// Relies on ChooseLanguage, RecordingHeader and LogCapture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/LanguageChoice.h"
#include "app/Replay.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Localization.h"
#include "tests/support/LogCapture.h"

namespace aerolune::test {
namespace {

TEST(LanguageChoice, SettingThenSavedChoiceThenDevice) {
  const std::vector<std::string> available{"en", "zh-Hans"};
  const struct {
    LanguageSources sources;
    const char* language;
    const char* error;  // a fragment of the one error logged, or null
  } cases[] = {
      {{"en", "zh-Hans", {"zh_CN"}}, "en", nullptr},
      {{"", "en", {"zh_CN"}}, "en", nullptr},
      {{"", "", {"fr_FR", "zh_CN"}}, "zh-Hans", nullptr},
      {{"", "", {"fr_FR"}}, "en", nullptr},
      {{"", "", {}}, "zh-Hans", nullptr},
      {{"klingon", "", {"en_GB"}}, "en", "ui.language: \"klingon\""},
      {{"", "fr", {"zh_TW"}}, "zh-Hans", "Language: \"fr\""},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(ChooseLanguage(c.sources, available), c.language)
        << c.sources.setting << "|" << c.sources.stored;
    const auto errors = log.Errors();
    if (c.error) {
      ASSERT_EQ(errors.size(), 1u) << c.error;
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    } else {
      EXPECT_TRUE(errors.empty()) << errors.front();
    }
  }
}

TEST(LanguageChoice, ARecordingCarriesTheLanguageItRanIn) {
  auto& texts = engine::Localization::Instance();
  texts.Load("Strings");
  ASSERT_TRUE(texts.SetLanguage("en"));
  auto store = engine::Preferences::OpenInMemory();
  const engine::ScriptHeader h = RecordingHeader("fingerprint", 1, 640, 360, 0, 0, false, *store);
  texts.SetLanguage(engine::Localization::kDefaultLanguage);
  const auto found = std::count_if(h.settings.begin(), h.settings.end(), [](const auto& line) {
    return line.value == std::pair<std::string, std::string>("ui.language", "en");
  });
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace aerolune::test
