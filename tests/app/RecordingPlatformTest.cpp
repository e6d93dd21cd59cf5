// A recording names the platform the run's input followed: phones steer by touch, desktops by
// the mouse, so a phone's run replayed on a desktop must read its input as the phone did.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "app/Replay.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"

namespace aerolune {
namespace {

TEST(RecordingPlatform, TheHeaderNamesThePlatformTheInputFollowed) {
  const struct {
    std::optional<engine::Platform> device;  // as a browser on a phone reports it
    const char* named;
  } cases[] = {{std::nullopt, "desktop"},
               {engine::Platform::Android, "android"},
               {engine::Platform::IPhone, "iphone"}};
  auto store = engine::Preferences::OpenInMemory();
  for (const auto& c : cases) {
    engine::Input::SetPlatformOverride(c.device);
    const engine::ScriptHeader h = RecordingHeader("fingerprint", 1, 640, 360, 0, 0, false, *store);
    engine::Input::SetPlatformOverride(std::nullopt);
    const auto lines = std::count_if(h.settings.begin(), h.settings.end(), [](const auto& line) {
      return line.value.first == kPlatformSetting;
    });
    EXPECT_EQ(lines, 1) << c.named;
    const auto named = std::find_if(h.settings.begin(), h.settings.end(), [&](const auto& line) {
      return line.value == std::pair<std::string, std::string>(kPlatformSetting, c.named);
    });
    EXPECT_NE(named, h.settings.end()) << c.named;
  }
}

TEST(RecordingPlatform, EveryNameReadsBackAsItsPlatform) {
  for (const auto& [platform, name] : engine::kPlatformNames) {
    EXPECT_EQ(engine::ParsePlatform(name), platform) << name;
    EXPECT_EQ(engine::PlatformName(platform), name);
  }
  EXPECT_EQ(engine::ParsePlatform("watch"), std::nullopt);
  EXPECT_EQ(engine::ParsePlatform("auto"), std::nullopt);  // the setting's own word, no platform
}

}  // namespace
}  // namespace aerolune
