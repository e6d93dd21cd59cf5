// The string tables: the device's locales to a language, plural forms, placeholders, the
// fallbacks for missing keys, malformed tables, and the game's own tables against what the
// code and content use.
// Relies on Localization, SDL's locale hint, TempContent and LogCapture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/platform/PreferredLocales.h"
#include "engine/ui/Localization.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempContent.h"

namespace aerolune::test {
namespace {

using engine::Localization;

// What SDL reports for each value of its locale hint, then the language the game shows.
TEST(Localization, DeviceLocalesChooseTheLanguage) {
  // The list is read in order and the first language with a table wins: en_GB,zh_CN gives en,
  // while fr_FR,zh_CN passes over French and gives zh-Hans. A device that names only languages
  // without a table gets English, and zh_TW shares the simplified table.
  const struct {
    const char* hint;
    const char* language;
  } cases[] = {
      {"zh_CN", "zh-Hans"},
      {"zh_TW", "zh-Hans"},
      {"en_GB,zh_CN", "en"},
      {"fr_FR,zh_CN", "zh-Hans"},
      {"fr_FR", "en"},
      {"en", "en"},
      // A device that names no language keeps the game's own.
      {"", "zh-Hans"},
  };
  // The value is copied into a string at once, because setenv below may invalidate the pointer
  // getenv returned. Afterwards the pointer serves only to tell whether the variable existed.
  const char* before = std::getenv("SDL_PREFERRED_LOCALES");
  const std::string saved = before ? before : "";
  for (const auto& c : cases) {
    setenv("SDL_PREFERRED_LOCALES", c.hint, 1);
    EXPECT_EQ(Localization::ChooseLanguage(engine::PreferredLocales()), c.language)
        << "SDL_PREFERRED_LOCALES=" << c.hint;
  }
  // A variable that was absent is removed, not set to empty, so later tests in the process see the
  // environment as it was.
  if (before)
    setenv("SDL_PREFERRED_LOCALES", saved.c_str(), 1);
  else
    unsetenv("SDL_PREFERRED_LOCALES");
}

// The same rule for the forms the C library and the browser's navigator.languages give.
TEST(Localization, LocaleSpellingsChooseTheLanguage) {
  // "C" gives the same result as an empty list, so it names no language, and "POSIX" is passed
  // over to reach en_US.UTF-8. Japanese is a real language without a table and therefore ends at
  // English.
  const struct {
    std::vector<std::string> locales;
    const char* language;
  } cases[] = {
      {{"zh-Hant-TW"}, "zh-Hans"},
      {{"en-US", "zh-CN"}, "en"},
      {{"de-DE", "zh"}, "zh-Hans"},
      {{"ja"}, "en"},
      {{"C"}, "zh-Hans"},
      {{"POSIX", "en_US.UTF-8"}, "en"},
      {{}, "zh-Hans"},
  };
  for (const auto& c : cases) {
    std::string list;
    for (const auto& l : c.locales) list += l + " ";
    EXPECT_EQ(Localization::ChooseLanguage(c.locales), c.language) << list;
  }
}

// The two tables differ on purpose: onlyHere is missing from English, {max} stands only in the
// English text, and Chinese has no "one" form for gems.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content.Write("Strings/zh-Hans.json", R"({
      "title": "游戏结束", "onlyHere": "中文", "best": "最佳: {score}",
      "gems": {"other": "{count}颗宝石"}})");
    content.Write("Strings/en.json", R"({
      "title": "Game Over", "best": "Best: {score} of {max}",
      "gems": {"one": "{count} gem", "other": "{count} gems"}})");
    // Loading comes last because both files must be on disk by then.
    texts.Load("Strings");
  }
  TempContent content;
  LogCapture log;
  Localization texts;
};

TEST_F(TableTest, PluralFormsFollowEachLanguage) {
  ASSERT_TRUE(texts.SetLanguage("en"));
  // Only a count of exactly 1 takes the "one" form, so zero reads "0 gems". Plural fills {count}
  // itself from the number it is given.
  EXPECT_EQ(texts.Plural("gems", 0), "0 gems");
  EXPECT_EQ(texts.Plural("gems", 1), "1 gem");
  EXPECT_EQ(texts.Plural("gems", 2), "2 gems");
  ASSERT_TRUE(texts.SetLanguage("zh-Hans"));
  // With no "one" form in the Chinese table, 1 falls to "other" just as 2 does.
  EXPECT_EQ(texts.Plural("gems", 1), "1颗宝石");
  EXPECT_EQ(texts.Plural("gems", 2), "2颗宝石");
}

TEST_F(TableTest, PlaceholdersTakeTheirNamedValues) {
  ASSERT_TRUE(texts.SetLanguage("en"));
  // Unknown names stay as written, so a missing value shows rather than vanishes.
  EXPECT_EQ(texts.Format("best", {{"score", "120"}}), "Best: 120 of {max}");
  // Values are matched by name, not position: max is passed first although the text asks for score
  // first.
  EXPECT_EQ(texts.Format("best", {{"max", "9"}, {"score", "1"}}), "Best: 1 of 9");
  // Every {a} is replaced, not just the first, and "{b" without its closing brace is copied
  // through unchanged.
  EXPECT_EQ(Localization::FillPlaceholders("{a}{a} {b", {{"a", "x"}}), "xx {b");
}

TEST_F(TableTest, MissingKeysFallBackToChineseThenTheKey) {
  ASSERT_TRUE(texts.SetLanguage("en"));
  EXPECT_EQ(texts.Get("title"), "Game Over");
  EXPECT_EQ(texts.Get("onlyHere"), "中文");
  // The repeated lookup must return the same text yet add no second error; the count below depends
  // on it.
  EXPECT_EQ(texts.Get("onlyHere"), "中文");
  EXPECT_EQ(texts.Get("nowhere"), "nowhere");
  EXPECT_EQ(texts.Get("nowhere"), "nowhere");
  // Errors stand in the order the keys were first missed, so onlyHere comes before nowhere. The
  // lookup of title succeeds and adds none.
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 2u) << "one error per missing key, however often it is shown";
  EXPECT_NE(errors[0].find("\"onlyHere\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("\"nowhere\""), std::string::npos) << errors[1];
  // Chinese shows its own text without complaint.
  ASSERT_TRUE(texts.SetLanguage("zh-Hans"));
  EXPECT_EQ(texts.Get("title"), "游戏结束");
  // Translate takes Chinese text rather than a key. In English the same call gives "Game Over",
  // the text under title, and a text found in no table comes back as it was.
  EXPECT_EQ(texts.Translate("游戏结束"), "游戏结束");
  ASSERT_TRUE(texts.SetLanguage("en"));
  EXPECT_EQ(texts.Translate("游戏结束"), "Game Over");
  EXPECT_EQ(texts.Translate("不在表里"), "不在表里");
}

TEST_F(TableTest, SwitchingTellsListenersOnlyOnAChange) {
  int heard = 0;
  auto connection = texts.languageChanged.Connect([&] { ++heard; });
  EXPECT_TRUE(texts.SetLanguage("en"));
  // True means the language is available, not that it changed, so choosing the current one again
  // succeeds silently.
  EXPECT_TRUE(texts.SetLanguage("en"));
  // An unknown language is refused and leaves English in place. Of the four calls only the first
  // and the last notify, hence the count of 2.
  EXPECT_FALSE(texts.SetLanguage("fr"));
  EXPECT_EQ(texts.language(), "en");
  EXPECT_TRUE(texts.SetLanguage("zh-Hans"));
  EXPECT_EQ(heard, 2);
  EXPECT_TRUE(log.Contains("\"fr\""));
}

TEST(Localization, MalformedTablesNameTheFileAndKey) {
  // A value must be a string or an object of plural forms; that object needs "other" and may not
  // hold an unknown form such as "single". The last two tables fail as a whole, so only the file
  // can be named.
  const struct {
    const char* table;
    const char* named;
  } cases[] = {
      {R"({"a": 3})", "a"},
      {R"({"gems": {"one": "{count} gem"}})", "gems"},
      {R"({"gems": {"single": "x", "other": "y"}})", "gems.single"},
      {R"(["a"])", "en.json"},
      {R"({"a": )", "en.json"},
  };
  for (const auto& c : cases) {
    TempContent content;
    // The Chinese table is valid, so the failure can come only from the English one.
    content.Write("Strings/zh-Hans.json", R"({"a": "甲"})");
    content.Write("Strings/en.json", c.table);
    Localization texts;
    try {
      texts.Load("Strings");
      ADD_FAILURE() << c.table << " loaded";
    } catch (const std::exception& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("en.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.named), std::string::npos) << what;
    }
  }
}

// Every key of each table is shown somewhere, and every key shown is in both tables.
TEST(Localization, GameTablesMatchWhatTheGameShows) {
  namespace fs = std::filesystem;
  Localization texts;
  texts.Load("Strings");
  const fs::path content = engine::Resources::Root();
  // The sources are looked for beside the content folder, so the content root must lie inside the
  // source tree.
  const fs::path source = content.parent_path();
  std::string code, data;
  for (const char* folder :
       {"app", "engine", "game", "ui", "rules", "services", "audio", "effects"})
    for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h" && ext != ".js" && ext != ".html") continue;
      std::ifstream in(entry.path());
      code += std::string(std::istreambuf_iterator<char>(in), {});
    }
  std::set<std::string> used;
  for (const auto& entry : fs::recursive_directory_iterator(content)) {
    // The tables themselves are skipped, or each text would find itself there and count as shown.
    if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "Strings")
      continue;
    std::ifstream in(entry.path());
    const std::string text(std::istreambuf_iterator<char>(in), {});
    data += text;
    // The key must directly follow the type in the JSON; a field placed between them hides the key
    // from this search.
    static const std::regex keyed(R"re("type":\s*"LocalizedText",\s*"key":\s*"([^"]+)")re");
    for (std::sregex_iterator m(text.begin(), text.end(), keyed), end; m != end; ++m)
      used.insert((*m)[1]);
  }
  std::ifstream zhFile(content / "Strings" / "zh-Hans.json");
  const nlohmann::json zh = nlohmann::json::parse(zhFile);
  for (const std::string& key : texts.Keys("zh-Hans")) {
    // With the quotes, a key does not match inside a longer one.
    const std::string quoted = "\"" + key + "\"";
    // Content values in Chinese (catalog names, praise words) are shown through their text.
    const nlohmann::json& value = zh.at(key);
    // Plural entries are objects with no single text, so they can count as shown only through
    // their key.
    const bool byText = value.is_string() &&
                        (data.find("\"" + value.get<std::string>() + "\"") != std::string::npos ||
                         code.find("\"" + value.get<std::string>() + "\"") != std::string::npos);
    if (code.find(quoted) != std::string::npos || byText) used.insert(key);
    EXPECT_TRUE(used.count(key)) << key << " is in the tables but nothing shows it";
  }
  // This also catches keys that content names but the Chinese table lacks, which the loop above
  // never visits.
  for (const std::string& key : used)
    for (const char* language : {"zh-Hans", "en"}) {
      const auto keys = texts.Keys(language);
      EXPECT_TRUE(std::find(keys.begin(), keys.end(), key) != keys.end())
          << key << " is shown but missing from " << language;
    }
  // An English-only key that nothing shows passes both loops and is caught here.
  EXPECT_EQ(texts.Keys("zh-Hans"), texts.Keys("en"));
}

// The browser page shows its texts before the tables load, so it carries its own copy.
TEST(Localization, ThePageCarriesTheTablesPageTexts) {
  namespace fs = std::filesystem;
  Localization texts;
  texts.Load("Strings");
  std::ifstream in(fs::path(engine::Resources::Root()).parent_path() / "app" / "web" / "page.js");
  // Without this stop an unreadable page would report every text as different.
  ASSERT_TRUE(in);
  const std::string page(std::istreambuf_iterator<char>(in), {});
  int seen = 0;
  for (const std::string& language : texts.languages()) {
    ASSERT_TRUE(texts.SetLanguage(language));
    for (const std::string& key : texts.Keys(language)) {
      // Searching from position 0 only makes this a prefix test.
      if (key.rfind("page.", 0) != 0) continue;
      ++seen;
      // The page must write each pair exactly in this form, with one space after the colon.
      EXPECT_NE(page.find("\"" + key + "\": \"" + texts.Get(key) + "\""), std::string::npos)
          << language << " " << key << " differs in app/web/page.js";
    }
  }
  // The floor keeps the test from passing with nothing compared. The count runs over all
  // languages, so three page keys in each of two tables reach it.
  EXPECT_GE(seen, 6);
}

}  // namespace
}  // namespace aerolune::test
