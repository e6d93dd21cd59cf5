// Checks the audio manager's rules: mute, the rotor's cross-fades and hand-over, ring chimes.
// Relies on AudioManagerFixture's live scene and recording backend.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/audio/AudioManagerFixture.h"

namespace aerolune::test {
namespace {

using Strings = std::vector<std::string>;

TEST_F(AudioManagerFixture, CreationGivesTheRotorSourcesTheirVariants) {
  EXPECT_EQ(AudioManager::instance, manager);
  EXPECT_EQ(up().clip, manager->helicopterUP);
  EXPECT_EQ(down().clip, manager->helicopterDOWN);
  EXPECT_FALSE(manager->mute);
  EXPECT_TRUE(rec->plays.empty());
}

TEST_F(AudioManagerFixture, ASecondManagerRemovesItselfAndLeavesTheFirst) {
  AudioManager& made = MakeManager("Another");
  engine::Ref<AudioManager> second = &made;
  const engine::Ref<engine::AudioSource> otherUp = made.CopterUP, otherDown = made.CopterDown;
  EXPECT_EQ(AudioManager::instance, manager);
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(AudioManager::instance, manager);
  // Only the component goes; its object and sources stay, untouched.
  ASSERT_TRUE(otherUp && otherDown);
  EXPECT_EQ(otherUp->clip, nullptr);
  EXPECT_EQ(otherDown->clip, nullptr);
}

struct MutedCall {
  const char* name;
  std::function<void(AudioManager&)> call;
};

TEST_F(AudioManagerFixture, MuteBlocksEveryStartAndLeavesTheFlags) {
  const std::vector<MutedCall> calls = {
      {"PlayCopter", [](AudioManager& m) { m.PlayCopter(); }},
      {"PlayCopterUp", [](AudioManager& m) { m.PlayCopterUp(); }},
      {"PlayCopterDown", [](AudioManager& m) { m.PlayCopterDown(); }},
      {"PlayMusic", [](AudioManager& m) { m.PlayMusic(); }},
      {"ButtonSound", [](AudioManager& m) { m.ButtonSound(); }},
      {"TapToPlay", [](AudioManager& m) { m.TapToPlay(); }},
      {"PlaySoundFX", [](AudioManager& m) { m.PlaySoundFX(m.death); }},
      {"PlaySoundFX volume", [](AudioManager& m) { m.PlaySoundFX(m.unlock, 0.5f); }},
      {"Ring 0", [](AudioManager& m) { m.Ring(0); }},
      {"Ring 1", [](AudioManager& m) { m.Ring(1); }},
      {"Ring 2", [](AudioManager& m) { m.Ring(2); }},
      {"Ring 4", [](AudioManager& m) { m.Ring(4); }},
  };
  manager->ToggleMute(true);
  // Each flag state is one a call would change when not muted.
  for (bool flags : {false, true}) {
    for (const MutedCall& c : calls) {
      SCOPED_TRACE(std::string(c.name) + (flags ? ", rotor raised" : ", rotor at rest"));
      manager->up = flags;
      manager->started = flags;
      c.call(*manager);
      Frames(2);
      EXPECT_TRUE(rec->plays.empty()) << rec->plays.front().clip;
      EXPECT_EQ(manager->up, flags);
      EXPECT_EQ(manager->started, flags);
      EXPECT_EQ(scene.routines().Count(), 0u);
    }
  }
}

TEST_F(AudioManagerFixture, MuteIsStoredAndCutsTheRotorAndMusic) {
  manager->PlayMusic();
  manager->PlayCopter();
  ASSERT_TRUE(manager->Constant->isPlaying());
  ASSERT_TRUE(down().isPlaying());

  manager->ToggleMute(true);
  EXPECT_TRUE(manager->mute);
  EXPECT_EQ(engine::Preferences::Instance().GetInt("Mute", -1), 1);
  EXPECT_FALSE(manager->Constant->isPlaying());
  EXPECT_FALSE(down().isPlaying());
  EXPECT_FALSE(up().isPlaying());
  EXPECT_TRUE(rec->voices().empty());
}

TEST_F(AudioManagerFixture, UnmutingStartsTheMusicOnly) {
  manager->PlayCopter();
  manager->ToggleMute(true);
  rec->plays.clear();

  manager->ToggleMute(false);
  EXPECT_FALSE(manager->mute);
  EXPECT_EQ(engine::Preferences::Instance().GetInt("Mute", -1), 0);
  EXPECT_EQ(rec->Names(), Strings{"music"});
  EXPECT_TRUE(rec->plays[0].loop);
  EXPECT_FALSE(down().isPlaying());
  EXPECT_FALSE(up().isPlaying());
  // The rotor comes back with the next run start or revive.
  manager->PlayCopter();
  EXPECT_TRUE(down().isPlaying());
}

TEST_F(AudioManagerFixture, SteadyRotorLoopsAtFullVolumeAndResetsTheFlags) {
  manager->up = true;
  manager->started = true;
  down().volume = 0.2f;
  manager->PlayCopter();
  EXPECT_EQ(down().clip, manager->helicopter);
  EXPECT_EQ(down().volume, 1.0f);
  EXPECT_FALSE(manager->up);
  EXPECT_FALSE(manager->started);
  ASSERT_EQ(rec->plays.size(), 1u);
  EXPECT_EQ(rec->plays[0].clip, "helicopter");
  EXPECT_TRUE(rec->plays[0].loop);
  EXPECT_EQ(rec->plays[0].volume, 1.0f);
}

TEST_F(AudioManagerFixture, CrossFadeRunsExactlyOneHundredAndOneSteps) {
  manager->PlayCopter();
  manager->PlayCopterUp();
  EXPECT_TRUE(manager->started);
  EXPECT_TRUE(manager->wait);

  // The first step runs at once, then one step a frame until the fade sets `up`.
  std::vector<float> toVolumes{up().volume};
  int frames = 0;
  while (!manager->up && frames < 200) {
    Frames(1);
    ++frames;
    if (up().volume != toVolumes.back()) toVolumes.push_back(up().volume);
  }
  EXPECT_EQ(frames, 101);
  EXPECT_EQ(toVolumes.size(), 101u);
  EXPECT_EQ(toVolumes.front(), 0.0f);
  // A hundred float steps of 0.01 stay below 1: the last step leaves both ends a hair short.
  EXPECT_LT(up().volume, 1.0f);
  EXPECT_GT(up().volume, 0.9999f);
  EXPECT_GT(down().volume, 0.0f);
  EXPECT_LT(down().volume, 1e-4f);
  EXPECT_NEAR(up().volume + down().volume, 1.0f, 1e-6f);
  EXPECT_FALSE(manager->wait);
  // Both sources are still sounding; only their volumes moved.
  EXPECT_TRUE(up().isPlaying());
  EXPECT_TRUE(down().isPlaying());
}

TEST_F(AudioManagerFixture, RiseHandsOverToTheSteadyLoopOnTheSameSource) {
  manager->PlayCopter();
  manager->PlayCopterUp();
  EXPECT_EQ(rec->Names(), (Strings{"helicopter", "helicopterUP"}));
  EXPECT_FALSE(rec->plays[1].loop);

  Frames(static_cast<int>(kUpSeconds * 64) - 1);
  EXPECT_EQ(up().clip, manager->helicopterUP);
  Frames(2);
  EXPECT_EQ(up().clip, manager->helicopter);
  EXPECT_TRUE(up().loop);
  EXPECT_TRUE(up().isPlaying());
  EXPECT_EQ(rec->Names(), (Strings{"helicopter", "helicopterUP", "helicopter"}));
  EXPECT_TRUE(rec->plays[2].loop);
  Frames(200);
  EXPECT_TRUE(up().isPlaying());
  EXPECT_EQ(rec->plays.size(), 3u);
}

// What the helicopter does: while held it asks for a rise every frame, after a
// release it asks for a fall every frame. Returns the frame on which the request
// was first granted, counting from the call that began the fade.
int FramesUntilGranted(engine::Scene& scene, const std::function<void()>& request,
                       const std::function<bool()>& granted) {
  for (int frame = 1; frame <= 400; ++frame) {
    request();
    if (granted()) return frame;
    scene.Frame(kDt);
  }
  return -1;
}

TEST_F(AudioManagerFixture, AReleaseDuringARiseTakesEffectWhenTheFadeEnds) {
  manager->PlayCopter();
  manager->PlayCopterUp();
  const int fall = FramesUntilGranted(
      scene, [&] { manager->PlayCopterDown(); }, [&] { return !manager->started; });
  // Ignored for the 101 frames of the rise's fade, granted on the first request after it.
  EXPECT_EQ(fall, 102);
  EXPECT_TRUE(manager->up);
  EXPECT_EQ(down().clip, manager->helicopterDOWN);
  EXPECT_FALSE(down().loop);
  EXPECT_EQ(rec->Names(), (Strings{"helicopter", "helicopterUP", "helicopterDOWN"}));

  // The mirror image: a new hold waits for the fall's fade, which leaves `up` false.
  const int rise = FramesUntilGranted(
      scene, [&] { manager->PlayCopterUp(); }, [&] { return manager->started; });
  EXPECT_EQ(rise, 102);
  EXPECT_FALSE(manager->up);
  EXPECT_EQ(up().clip, manager->helicopterUP);
}

// A rise variant longer than two fades (as the game's is, at 60 frames a second and above):
// a quick release and hold starts the next rise while the first one's clip still plays.
TEST_F(AudioManagerFixture, ARiseBeforeTheLastRiseEndedHandsOverOnceAndLeavesNoRoutine) {
  manager->helicopterUP = Clip("helicopterUP", 4.0f);
  manager->PlayCopter();
  manager->PlayCopterUp();
  ASSERT_GT(FramesUntilGranted(
                scene, [&] { manager->PlayCopterDown(); }, [&] { return !manager->started; }),
            0);
  ASSERT_GT(FramesUntilGranted(
                scene, [&] { manager->PlayCopterUp(); }, [&] { return manager->started; }),
            0);
  ASSERT_EQ(rec->Names(),
            (Strings{"helicopter", "helicopterUP", "helicopterDOWN", "helicopterUP"}));

  // Past the restarted rise: each source has handed over to the steady loop once, and
  // nothing is left waiting for a clip that already ended.
  Frames(static_cast<int>(4.0f * 64) + 200);
  EXPECT_EQ(rec->Names(), (Strings{"helicopter", "helicopterUP", "helicopterDOWN", "helicopterUP",
                                   "helicopter", "helicopter"}));
  EXPECT_EQ(up().clip, manager->helicopter);
  EXPECT_TRUE(up().loop);
  EXPECT_EQ(down().clip, manager->helicopter);
  EXPECT_TRUE(down().loop);
  EXPECT_EQ(scene.routines().Count(), 0u);
}

TEST_F(AudioManagerFixture, StopCopterBeatDuringARiseKeepsStartedUntilTheNextSteadyRotor) {
  manager->PlayCopter();
  manager->PlayCopterUp();
  Frames(10);
  manager->StopCopterBeat();
  EXPECT_TRUE(manager->started);
  EXPECT_FALSE(manager->up);
  EXPECT_FALSE(up().isPlaying());
  EXPECT_FALSE(down().isPlaying());
  EXPECT_EQ(scene.routines().Count(), 0u);
  const float volumeWhenStopped = up().volume;

  // Neither a rise nor a fall can start; the stopped fade never finishes.
  const size_t plays = rec->plays.size();
  for (int i = 0; i < 300; ++i) {
    manager->PlayCopterUp();
    manager->PlayCopterDown();
    Frames(1);
  }
  EXPECT_EQ(rec->plays.size(), plays);
  EXPECT_TRUE(manager->started);
  EXPECT_FALSE(manager->up);
  EXPECT_EQ(up().volume, volumeWhenStopped);

  manager->PlayCopter();
  EXPECT_FALSE(manager->started);
  manager->PlayCopterUp();
  EXPECT_TRUE(manager->started);
  EXPECT_TRUE(up().isPlaying());
}

struct RingCase {
  const char* name;
  std::vector<int> streaks;  // as the game passes them, after counting each ring
  Strings clips;
  bool longStreakAfter;
};

TEST_F(AudioManagerFixture, PerfectRingChimesFollowTheStreak) {
  const std::vector<RingCase> cases = {
      {"a long run, held at four by the game",
       {1, 2, 3, 4, 4, 4},
       {"ringInner", "ringInner2", "ringInner2", "ringInner3", "ringOuter", "ringOuter"},
       true},
      {"a broken run starts over",
       {1, 2, 3, 4, 4, 1, 2},
       {"ringInner", "ringInner2", "ringInner2", "ringInner3", "ringOuter", "ringInner",
        "ringInner2"},
       false},
      {"streak zero clears the long streak",
       {1, 2, 3, 4, 0, 2},
       {"ringInner", "ringInner2", "ringInner2", "ringInner3", "ringOuter", "ringInner2"},
       false},
      {"four straight after a reset", {4, 4}, {"ringInner3", "ringOuter"}, true},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    manager->longStreak = false;
    rec->plays.clear();
    for (int s : c.streaks) manager->Ring(s);
    EXPECT_EQ(rec->Names(), c.clips);
    EXPECT_EQ(manager->longStreak, c.longStreakAfter);
    for (const auto& p : rec->plays) EXPECT_EQ(p.volume, 1.0f);
  }
}

TEST_F(AudioManagerFixture, RingsKeepCountingWhileMuted) {
  manager->ToggleMute(true);
  for (int s : {1, 2, 3, 4}) manager->Ring(s);
  EXPECT_TRUE(manager->longStreak);
  manager->ToggleMute(false);
  rec->plays.clear();
  manager->Ring(4);
  EXPECT_EQ(rec->Names(), Strings{"ringOuter"});
}

TEST_F(AudioManagerFixture, EffectsOverlapOnTheEffectsSourceAndStopTogether) {
  manager->PlaySoundFX(manager->unlock, 0.5f);
  manager->ButtonSound();
  manager->TapToPlay();
  EXPECT_EQ(rec->Names(), (Strings{"unlock", "generalButton", "startSound"}));
  EXPECT_EQ(rec->plays[0].volume, 0.5f);
  EXPECT_EQ(rec->voices().size(), 3u);
  manager->StopSoundFX();
  EXPECT_TRUE(rec->voices().empty());
  EXPECT_FALSE(manager->SoundFX->isPlaying());
}

}  // namespace
}  // namespace aerolune::test
