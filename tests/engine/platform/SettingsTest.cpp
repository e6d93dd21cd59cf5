// Tests for build-time settings: file merging, precedence over environment and app, parsing.
// Relies on temporary settings folders and ScopedEnv for AEROLUNE_SETTING_* variables.
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

using engine::testing::LogCapture;
using engine::testing::ScopedEnv;
using engine::testing::TempDir;
using engine::testing::WriteBytes;

// GoogleTest builds a fresh fixture for each TEST_F, so no folder contents, settings or logged
// errors carry over from one test to the next.
class SettingsTest : public ::testing::Test {
 protected:
  // Only writes to disk; settings sees nothing of it until LoadFolder reads the folder.
  void File(const std::string& name, const std::string& json) { WriteBytes(dir / name, json); }

  TempDir dir;
  Settings settings;
  LogCapture log;
};

TEST_F(SettingsTest, FilesMergeInNameOrderThenEnvironmentThenSetWin) {
  // Written out of order: the later name must win, not the later write.
  File("B.json", R"({"config.server": "b-server", "net.connectTimeout": 5})");
  File("A.json", R"({"config.server": "a-server", "development": true, "only.a": "kept"})");
  // Malformed JSON makes LoadFolder throw, so the load below succeeds only if this file is passed
  // over.
  File("notes.txt", "not json at all");
  // Must outlive the ApplyEnvironment call below, which is when the variable is read.
  ScopedEnv env("AEROLUNE_SETTING_NET_CONNECTTIMEOUT", "8");
  // No file mentions this key, so the variable alone has to make it readable.
  ScopedEnv envOnly("AEROLUNE_SETTING_ONLY_ENV", "from-env");

  // Set before loading still wins: precedence does not depend on call order.
  settings.Set("development", "false");
  settings.ApplyEnvironment();
  settings.LoadFolder(dir.Path().string());

  // A.json is merged first and B.json replaces its value. Merging goes key by key, so only.a from
  // A.json survives.
  EXPECT_EQ(settings.GetString("config.server", ""), "b-server");
  EXPECT_EQ(settings.GetString("only.a", ""), "kept");
  // B.json says 5 and the environment 8; the 8 holds although the folder was loaded after it.
  EXPECT_EQ(settings.GetInt("net.connectTimeout", 0), 8);
  EXPECT_EQ(settings.GetString("only.env", ""), "from-env");
  // Both the file and the default passed here say true, so false can only come from the earlier
  // Set.
  EXPECT_FALSE(settings.GetBool("development", true));

  settings.Set("net.connectTimeout", "13");
  EXPECT_EQ(settings.GetInt("net.connectTimeout", 0), 13);
  EXPECT_TRUE(settings.Has("only.a"));
  EXPECT_FALSE(settings.Has("missing"));
  EXPECT_EQ(settings.GetString("missing", "fallback"), "fallback");
  // Asking for a missing key is not an error; the fallback is returned silently.
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SettingsTest, EnvironmentIsASnapshotTakenByApplyEnvironment) {
  File("Game.json", R"({"config.server": "file"})");
  settings.LoadFolder(dir.Path().string());
  {
    ScopedEnv env("AEROLUNE_SETTING_CONFIG_SERVER", "env");
    // The variable is already set, but a getter does not consult the live environment.
    EXPECT_EQ(settings.GetString("config.server", ""), "file");
    settings.ApplyEnvironment();
    EXPECT_EQ(settings.GetString("config.server", ""), "env");
  }
  // The scope has ended, so this second call must also drop the earlier snapshot. The file's value
  // shows again because the environment covered it without overwriting it.
  settings.ApplyEnvironment();
  EXPECT_EQ(settings.GetString("config.server", ""), "file");
  EXPECT_EQ(Settings::EnvironmentName("net.connectTimeout"), "AEROLUNE_SETTING_NET_CONNECTTIMEOUT");
}

TEST_F(SettingsTest, ScalarsAreReadableAsEveryType) {
  File("Game.json",
       R"({"i": 42, "neg": -3, "f": 0.1, "t": true, "s": "text", "big": 12345678901, "e": 1e3})");
  settings.LoadFolder(dir.Path().string());
  EXPECT_EQ(settings.GetInt("i", 0), 42);
  EXPECT_EQ(settings.GetInt("neg", 0), -3);
  EXPECT_DOUBLE_EQ(settings.GetFloat("i", 0), 42.0);
  EXPECT_DOUBLE_EQ(settings.GetFloat("f", 0), 0.1);
  EXPECT_DOUBLE_EQ(settings.GetFloat("e", 0), 1000.0);
  EXPECT_TRUE(settings.GetBool("t", false));
  EXPECT_EQ(settings.GetString("t", ""), "true");
  EXPECT_EQ(settings.GetString("s", ""), "text");
  // Checked before the failing reads below, since the log accumulates through the test.
  EXPECT_TRUE(log.Errors().empty());

  // Text that does not parse gives the default and an error naming the key.
  EXPECT_EQ(settings.GetInt("s", 5), 5);
  // 0.1 is not cut down to 0: a fraction is unreadable as an integer, so the default 6 comes back.
  EXPECT_EQ(settings.GetInt("f", 6), 6);
  // 12345678901 is beyond 2147483647, the largest 32-bit int, and gives the default instead of a
  // wrapped number.
  EXPECT_EQ(settings.GetInt("big", 7), 7);
  EXPECT_DOUBLE_EQ(settings.GetFloat("s", 1.5), 1.5);
  EXPECT_TRUE(log.ErrorContains("\"s\""));
  EXPECT_TRUE(log.ErrorContains("\"big\""));
}

TEST_F(SettingsTest, BooleanWords) {
  struct Case {
    const char* text;
    bool expected;  // with default true
    bool logged;
  };
  // Case is ignored but blanks are not trimmed: "YES" reads as true, while " true" is rejected and
  // logged.
  const Case cases[] = {{"1", true, false},      {"true", true, false}, {"on", true, false},
                        {"yes", true, false},    {"YES", true, false},  {"0", false, false},
                        {"false", false, false}, {"off", false, false}, {"no", false, false},
                        {"False", false, false}, {"", true, true},      {"2", true, true},
                        {"y", true, true},       {" true", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Without this, an error from an earlier word would still match and hide a missing one.
    log.Sink().Clear();
    settings.Set("flag", c.text);
    EXPECT_EQ(settings.GetBool("flag", true), c.expected);
    EXPECT_EQ(log.ErrorContains("\"flag\""), c.logged);
  }
  // A value that reads as neither falls back to either default.
  settings.Set("flag", "maybe");
  // The loop's default is true, which alone could not tell a fallback from a word read as true.
  EXPECT_FALSE(settings.GetBool("flag", false));
}

TEST_F(SettingsTest, BadFilesThrowNamingFileAndKeyAndChangeNothing) {
  struct Case {
    const char* json;
    const char* key;  // nullptr when there is no key to name
  };
  const Case cases[] = {
      {R"({"a": })", nullptr},
      {R"({"a": 1)", nullptr},
      {"", nullptr},
      {R"([1, 2])", nullptr},
      {R"({"list": [1]})", "list"},
      {R"({"nested": {"x": 1}})", "nested"},
      {R"({"nothing": null})", "nothing"},
      {R"({"huge": 1e400})", nullptr},  // the JSON reader's out_of_range, not a parse error
  };
  // Sets the value that every failed load below must leave in place.
  File("A.json", R"({"kept": "yes"})");
  settings.LoadFolder(dir.Path().string());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Would turn kept into "no" if loading went on past the broken B.json.
    File("Z.json", std::string(R"({"kept": "no"})"));
    File("B.json", c.json);  // sorts before Z.json, so Z is never merged
    try {
      settings.LoadFolder(dir.Path().string());
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find((dir.Path() / "B.json").string()), std::string::npos) << message;
      if (c.key) {
        EXPECT_NE(message.find(std::string("\"") + c.key + "\""), std::string::npos) << message;
      }
    }
    // A.json gives "yes" again on each load, so a "no" here would mean Z.json had been merged.
    EXPECT_EQ(settings.GetString("kept", ""), "yes");
  }
}

TEST_F(SettingsTest, MissingFolderIsLoggedNotThrown) {
  // This subfolder is never created. Unlike a broken file, its absence must not stop the caller.
  EXPECT_NO_THROW(settings.LoadFolder((dir.Path() / "absent").string()));
  EXPECT_TRUE(log.ErrorContains("absent"));
}

TEST(SettingsContentTest, ShippedSettingsLoad) {
  Settings settings;
  // ApplyEnvironment is not called, so variables on the machine running the test cannot supply
  // these keys.
  settings.LoadFolder(std::string(AEROLUNE_SOURCE_CONTENT) + "/Settings");
  EXPECT_TRUE(settings.Has("android.rewardDelay"));
  EXPECT_TRUE(settings.Has("config.server"));
  // Whether development aids show is the build's to say, not the content's.
  EXPECT_FALSE(settings.Has("development"));
}

TEST(SettingsLayerTest, TheBuildDefaultIsTheWeakestLayer) {
  Settings settings;
  settings.SetBuildDefault("development", "false");
  // The default passed is true, so false proves the build default was found.
  EXPECT_FALSE(settings.GetBool("development", true));
  settings.Set("development", "true");
  EXPECT_TRUE(settings.GetBool("development", false));
}

}  // namespace
}  // namespace engine
