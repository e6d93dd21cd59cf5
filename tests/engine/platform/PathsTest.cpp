// Tests for the content root search order and the default data folder.
// Relies on ScopedEnv; the installed-game layout is not reproducible from a test binary.
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

using engine::testing::ScopedEnv;

TEST(PathsTest, ContentRootPrefersEnvironmentThenExplicitRootThenSourceTree) {
  {
    ScopedEnv env("AEROLUNE_CONTENT", "/from/env");
    SetContentRoot("/from/flag");
    EXPECT_EQ(ContentRoot(), "/from/env");
  }
  ScopedEnv env("AEROLUNE_CONTENT", std::nullopt);
  EXPECT_EQ(ContentRoot(), "/from/flag");
  SetContentRoot("");
  EXPECT_EQ(ContentRoot(), AEROLUNE_SOURCE_CONTENT);
  ScopedEnv empty("AEROLUNE_CONTENT", "");
  EXPECT_EQ(ContentRoot(), AEROLUNE_SOURCE_CONTENT);
}

TEST(PathsTest, DefaultDataDirFollowsXdgThenHome) {
  ScopedEnv home("HOME", "/home/pilot");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/data");
    EXPECT_EQ(DefaultDataDir(), "/data/aerolune");
  }
  for (const char* ignored : {"", "relative/data"}) {
    ScopedEnv xdg("XDG_DATA_HOME", ignored);
    EXPECT_EQ(DefaultDataDir(), "/home/pilot/.local/share/aerolune") << ignored;
  }
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  EXPECT_EQ(DefaultDataDir(), "/home/pilot/.local/share/aerolune");
}

}  // namespace
}  // namespace engine
