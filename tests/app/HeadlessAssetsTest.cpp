// A headless run, from start-up through a run to its crash and game over, never
// decodes a picture or a sound (it neither draws nor plays them) and never loads
// the sound mixer's library.
// Relies on TestWorld and the asset store's cache of what the game loaded.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/content/Resources.h"
#include "engine/render/Texture.h"
#include "game/GameManager.h"
#include "tests/support/TestWorld.h"

namespace aerolune::test {
namespace {

TEST(HeadlessAssetsTest, ARunWithoutWindowOrSoundDecodesNoPictureAndNoSound) {
  // The library stays once loaded: only a process that has not opened sound can tell.
  const bool mixerBefore = engine::MixerLibrary::Loaded();
  TestWorld world;
  ASSERT_TRUE(world.started());
  world.Step(2);
  GameManager& gm = *GameManager::instance;
  gm.StartGame();
  ASSERT_TRUE(world.StepUntil([&] { return !gm.playing; }, 60 * 30));
  world.Step(10);
  // What the game loaded is in the cache; LoadAll hands those same assets back.
  int clips = 0, pictures = 0;
  for (const auto& clip : engine::Resources::LoadAll<engine::AudioClip>("Audio")) {
    EXPECT_FALSE(clip->decoded()) << clip->name();
    ++clips;
  }
  for (const char* folder :
       {"Textures/Background", "Textures/UI", "Textures/Icons/Bodies", "Textures/Icons/Trails"})
    for (const auto& t : engine::Resources::LoadAll<engine::Texture>(folder)) {
      EXPECT_FALSE(t->decoded()) << t->name;
      ++pictures;
    }
  EXPECT_GT(clips, 5);
  EXPECT_GT(pictures, 5);
  EXPECT_TRUE(world.log().Errors().empty());
  if (!mixerBefore) {
    EXPECT_FALSE(engine::MixerLibrary::Loaded());
  }
}

}  // namespace
}  // namespace aerolune::test
