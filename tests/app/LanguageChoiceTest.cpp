// The first language of a session: the setting over the saved choice over the device, bad
// values named and passed over; a recording keeps the language it ran in; the executable
// starts in the device's language. Relies on ChooseLanguage, RecordingHeader, LogCapture and
// the built executable.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/LanguageChoice.h"
#include "app/Replay.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Localization.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Shell.h"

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

// The whole game: what the device prefers decides the first frame's language.
TEST(LanguageChoice, TheGameStartsInTheDevicesLanguage) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("aerolune-lang-" + std::to_string(::getpid()));
  const struct {
    const char* locales;
    const char* args;
    const char* language;
  } cases[] = {
      {"en_GB", "", "en"},
      {"zh_TW", "", "zh-Hans"},
      {"fr_FR", "", "en"},
      {"en_GB", "--setting ui.language=zh-Hans", "zh-Hans"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const ShellResult r =
        RunShell(std::string("SDL_PREFERRED_LOCALES=") + c.locales + " " + AEROLUNE_EXE +
                 " --headless --frames 3 --data-dir " + dir.string() + " --summary " +
                 (dir / "s.json").string() + " " + c.args + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dir / "s.json");
    const auto summary = nlohmann::json::parse(in);
    EXPECT_EQ(summary.value("language", ""), c.language) << c.locales << " " << c.args;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace aerolune::test
