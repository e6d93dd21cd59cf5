// The game's sound in the headless world with the real scene: music, rotor, rings and crash.
// Relies on TestWorld, scripted input and the silent backend's record of voices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "tests/support/TestWorld.h"

namespace aerolune::test {
namespace {

const engine::NullAudioBackend& Voices() {
  auto* backend = dynamic_cast<engine::NullAudioBackend*>(&engine::Audio::backend());
  EXPECT_NE(backend, nullptr) << "a headless world runs on the silent backend";
  static const engine::NullAudioBackend none;
  return backend ? *backend : none;
}

// The clip names of the voices the backend holds, oldest first.
std::vector<std::string> Sounding() {
  std::vector<std::string> out;
  for (const auto& [id, v] : Voices().voices()) out.push_back(v.clip ? v.clip->name() : "");
  return out;
}

bool Sounds(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
  for (const auto& [id, v] : Voices().voices())
    if (v.clip == clip && v.loop == loop) return true;
  return false;
}

// The newest voice's clip: what the last Play or one-shot started.
std::shared_ptr<engine::AudioClip> Newest() {
  const auto& voices = Voices().voices();
  return voices.empty() ? nullptr : voices.rbegin()->second.clip;
}

class AudioSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.started());
    world.Step(2);
    audio = AudioManager::instance.Get();
    gm = GameManager::instance.Get();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(gm, nullptr);
  }
  TestWorld world;
  AudioManager* audio = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(AudioSceneTest, TheSceneWiresFourSourcesAndEveryClip) {
  const engine::AudioSource* sources[] = {audio->SoundFX.Get(), audio->Constant.Get(),
                                          audio->CopterDown.Get(), audio->CopterUP.Get()};
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_NE(sources[i], nullptr) << i;
    for (size_t j = 0; j < i; ++j) EXPECT_NE(sources[i], sources[j]);
  }
  const std::shared_ptr<engine::AudioClip> clips[] = {
      audio->helicopter,   audio->helicopterUP,  audio->helicopterDOWN, audio->startSound,
      audio->reviveEffect, audio->death,         audio->death2,         audio->unlock,
      audio->unlock2,      audio->ringOuter,     audio->ringInner,      audio->ringInner2,
      audio->ringInner3,   audio->generalButton, audio->lackingFunds,   audio->lackingFunds2};
  for (const auto& c : clips) {
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->length(), 0.05f) << c->name();
  }
  EXPECT_EQ(audio->CopterUP->clip, audio->helicopterUP);
  // The music is scene data, looped; it waits for the menu rather than playing on awake.
  ASSERT_NE(audio->Constant->clip, nullptr);
  EXPECT_TRUE(audio->Constant->loop);
  EXPECT_GE(audio->Constant->clip->length(), 60.0f);
  EXPECT_TRUE(world.log().Errors().empty()) << world.log().Errors().front();
}

TEST_F(AudioSceneTest, AStartedRunPlaysTheRotorLoopAndTheMusic) {
  // What the main menu does when it is shown.
  audio->PlayMusic();
  world.Step(1);
  EXPECT_TRUE(Sounds(audio->Constant->clip, true));
  EXPECT_TRUE(audio->Constant->isPlaying());

  gm->StartGame();
  EXPECT_TRUE(Sounds(audio->startSound, false));
  EXPECT_TRUE(Sounds(audio->helicopter, true));
  EXPECT_EQ(audio->CopterDown->clip, audio->helicopter);
  EXPECT_EQ(audio->CopterDown->volume, 1.0f);
  // Still turning while the unheld helicopter drops towards the floor.
  world.Step(45);
  ASSERT_TRUE(gm->playerController);
  ASSERT_EQ(gm->playerController->playerState, PlayerState::Playing);
  EXPECT_TRUE(audio->CopterDown->isPlaying());
  EXPECT_TRUE(Sounds(audio->helicopter, true)) << ::testing::PrintToString(Sounding());
  EXPECT_TRUE(world.log().Errors().empty()) << world.log().Errors().front();
}

TEST_F(AudioSceneTest, HoldingRisesTheRotorAndLettingGoLowersItAgain) {
  // Short frames: the fade advances one step a frame, so it is over in a fraction of the
  // game time a run lasts, and the helicopter is still flying when the fall is due.
  constexpr float kShortFrame = 1.0f / 200.0f;
  gm->StartGame();
  world.Step(1, kShortFrame);
  ASSERT_TRUE(gm->playerController);
  const int at = world.frame();
  engine::Input::SetScript(engine::InputScript::Parse(
      std::to_string(at) + " press 0.5 0.5\n" + std::to_string(at + 20) + " release\n",
      "hold.txt"));
  world.Step(5, kShortFrame);
  EXPECT_TRUE(audio->started);
  EXPECT_TRUE(Sounds(audio->helicopterUP, false));

  // The fall comes half a second after the release, once the rise's fade is over.
  ASSERT_TRUE(world.StepUntil([&] { return audio->up; }, 110, kShortFrame));
  ASSERT_TRUE(world.StepUntil([&] { return !audio->started; }, 200, kShortFrame));
  ASSERT_TRUE(gm->playing);
  EXPECT_TRUE(Sounds(audio->helicopterDOWN, false));
  EXPECT_EQ(audio->CopterDown->clip, audio->helicopterDOWN);
}

TEST_F(AudioSceneTest, RingsChimeByStreakAndACrashCutsTheRotor) {
  gm->StartGame();
  world.Step(1);
  std::vector<std::string> chimes;
  auto pass = [&](int points) {
    gm->AddToScore(points);
    chimes.push_back(Newest() ? Newest()->name() : "");
  };
  for (int i = 0; i < 6; ++i) pass(5);
  pass(1);
  pass(5);
  const std::vector<std::string> expected = {audio->ringInner->name(),  audio->ringInner2->name(),
                                             audio->ringInner2->name(), audio->ringInner3->name(),
                                             audio->ringOuter->name(),  audio->ringOuter->name(),
                                             audio->ringOuter->name(),  audio->ringInner->name()};
  EXPECT_EQ(chimes, expected);

  // Nothing held: the helicopter falls into the floor.
  ASSERT_TRUE(world.StepUntil(
      [&] {
        return gm->playerController && gm->playerController->playerState == PlayerState::Dead;
      },
      60 * 20));
  EXPECT_FALSE(audio->CopterDown->isPlaying());
  EXPECT_FALSE(audio->CopterUP->isPlaying());
  EXPECT_FALSE(Sounds(audio->helicopter, true));
  const auto last = Newest();
  EXPECT_TRUE(last == audio->death || last == audio->death2);
  EXPECT_TRUE(world.log().Errors().empty()) << world.log().Errors().front();
}

}  // namespace
}  // namespace aerolune::test
