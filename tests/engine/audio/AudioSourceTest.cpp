// Checks AudioSource timing, loops, one-shots, Stop, volume, disabling and pausing.
// Relies on GoogleTest, a live Scene and a recording backend.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// 1/64 s is exact in binary, so a 0.25 s clip ends after exactly 16 frames.
constexpr float kDt = 1.0f / 64.0f;

// Keeps the silent backend's state and counts volume changes per voice.
class RecordingBackend : public NullAudioBackend {
 public:
  // Records the call, then forwards it, so volumeCalls holds the history while voices() still
  // shows the latest value.
  void SetVolume(VoiceId voice, float volume) override {
    volumeCalls[voice].push_back(volume);
    NullAudioBackend::SetVolume(voice, volume);
  }
  std::map<VoiceId, std::vector<float>> volumeCalls;
};

// A silent mono clip: the vector value-initialises its samples to zero. The sample count is
// truncated to a whole number, so use lengths that are exact at kFrequency when a test counts
// frames.
std::shared_ptr<AudioClip> Clip(float seconds, const char* name = "clip") {
  return std::make_shared<AudioClip>(
      name, 1, std::vector<int16_t>(static_cast<size_t>(seconds * AudioClip::kFrequency)));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    auto backend = std::make_unique<RecordingBackend>();
    // The raw pointer has to be taken before the move below, which leaves the unique_ptr empty.
    rec = backend.get();
    Audio::Open(std::move(backend));
    Audio::Attach(scene);
    source = &scene.CreateObject("Rotor").AddComponent<AudioSource>();
  }
  // Audio's state is global and outlives the fixture. Pause and master volume are put back here
  // because a test may end with either changed, as the volume test does with 0.5. The scene is a
  // member, so it is destroyed only after Audio has closed.
  void TearDown() override {
    Audio::Close();
    Audio::SetPaused(false);
    Audio::SetMasterVolume(1.0f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kDt);
  }
  // How many frames isPlaying stays true for, up to a limit.
  int FramesPlaying(int limit = 200) {
    // Checks isPlaying before each frame, so a source that is already silent gives 0. The limit
    // makes a sound that never ends return 200 and fail its comparison instead of hanging the run.
    int n = 0;
    while (n < limit && source->isPlaying()) {
      scene.Frame(kDt);
      ++n;
    }
    return n;
  }

  Scene scene;
  RecordingBackend* rec = nullptr;  // owned by Audio
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLength) {
  source->clip = Clip(0.25f);
  source->Play();
  ASSERT_EQ(rec->voices().size(), 1u);
  EXPECT_EQ(FramesPlaying(), 16);
  EXPECT_TRUE(rec->voices().empty()) << "the finished voice is stopped in the backend";
}

// 1/60 s summed in floats drifts off 0.5 by a few ulps either way; the clip still ends on frame 30.
TEST_F(AudioSourceTest, EndsOnTimeAtSixtyFramesASecond) {
  for (float seconds : {0.5f, 1.0f, 2.0f}) {
    source->clip = Clip(seconds);
    // 7 frames of 1/64 s put the start at 0.109375 s in the first round. Later rounds start from
    // wherever the earlier sums left the clock, so the end time is rounded differently each time.
    Frames(7);  // start part-way into the clock
    source->Play();
    int n = 0;
    // FramesPlaying always steps by kDt, so this test needs its own loop to step by 1/60 s.
    while (n < 1000 && source->isPlaying()) {
      scene.Frame(1.0f / 60.0f);
      ++n;
    }
    EXPECT_EQ(n, static_cast<int>(seconds * 60)) << seconds << " s";
  }
}

TEST_F(AudioSourceTest, LengthIsMeasuredUnscaled) {
  // At scale 0 the scaled clock stands still. A source that measured its clip by that clock would
  // never finish, and FramesPlaying would return its limit.
  Time::SetTimeScale(0.0f);  // a pause menu must not stretch sounds
  source->clip = Clip(0.25f);
  source->Play();
  EXPECT_EQ(FramesPlaying(), 16);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsTheClip) {
  source->clip = Clip(0.25f);
  source->Play();
  Frames(10);
  // 10 of the 16 frames have gone by. A restart gives the full 16 again, where merely carrying on
  // would give 6.
  source->Play();
  EXPECT_EQ(rec->voices().size(), 1u) << "the first voice is replaced, not stacked";
  EXPECT_EQ(FramesPlaying(), 16);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStop) {
  source->clip = Clip(0.25f);
  source->loop = true;
  source->Play();
  // 100 frames are 1.5625 s, a little over six lengths of the clip, so a source that ignored loop
  // would have ended long before.
  Frames(100);
  EXPECT_TRUE(source->isPlaying());
  // ASSERT, not EXPECT, because the next line dereferences begin(), which is undefined on an empty
  // map.
  ASSERT_EQ(rec->voices().size(), 1u);
  EXPECT_TRUE(rec->voices().begin()->second.loop);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(rec->voices().empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapUntilTheLongestEnds) {
  source->PlayOneShot(Clip(0.25f, "short"));
  source->PlayOneShot(Clip(0.5f, "long"), 0.5f);
  EXPECT_EQ(rec->voices().size(), 2u);
  // 16 frames are 0.25 s: the short shot ends here and the long one has 16 frames left, which the
  // last line of the test counts.
  Frames(16);
  EXPECT_TRUE(source->isPlaying());
  ASSERT_EQ(rec->voices().size(), 1u);
  EXPECT_EQ(rec->voices().begin()->second.clip->name(), "long");
  EXPECT_FLOAT_EQ(rec->voices().begin()->second.volume, 0.5f);
  EXPECT_EQ(FramesPlaying(), 16);
}

TEST_F(AudioSourceTest, OneShotsKeepTheSourcePlayingAfterItsClip) {
  source->clip = Clip(0.25f);
  source->Play();
  Frames(8);
  source->PlayOneShot(Clip(0.25f));
  EXPECT_EQ(FramesPlaying(), 16) << "8 frames of the clip, then 8 more of the one-shot";
}

TEST_F(AudioSourceTest, StopCutsTheClipAndEveryOneShot) {
  source->clip = Clip(1.0f);
  source->loop = true;
  source->Play();
  source->PlayOneShot(Clip(1.0f));
  source->PlayOneShot(Clip(1.0f));
  ASSERT_EQ(rec->voices().size(), 3u);
  // Two frames let the source update its voices before the Stop. They are far too few for a 1 s
  // one-shot to end by itself, so an empty backend afterwards is the work of Stop.
  Frames(2);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(rec->voices().empty());
}

TEST_F(AudioSourceTest, VolumeChangesReachWhatIsPlaying) {
  source->clip = Clip(1.0f);
  source->loop = true;
  source->volume = 0.8f;
  source->Play();
  source->PlayOneShot(Clip(1.0f), 0.5f);
  // The map is ordered by voice id, so the first entry is the clip and the last the one-shot as
  // long as ids grow with each Play. The two different volumes checked next would show a swap.
  const VoiceId clipVoice = rec->voices().begin()->first;
  const VoiceId shotVoice = rec->voices().rbegin()->first;
  EXPECT_FLOAT_EQ(rec->voices().at(clipVoice).volume, 0.8f);
  // A one-shot plays at the source's volume times its own scale: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(rec->voices().at(shotVoice).volume, 0.4f);

  // A cross-fade steps the volume every frame; each step reaches the backend that frame.
  for (float v : {0.6f, 0.4f, 0.2f}) {
    source->volume = v;
    Frames(1);
    EXPECT_FLOAT_EQ(rec->voices().at(clipVoice).volume, v);
    EXPECT_FLOAT_EQ(rec->voices().at(shotVoice).volume, v * 0.5f);
  }
  Frames(3);
  // Three steps, three calls: neither the starting volume of 0.8 nor the three idle frames just
  // run add one.
  EXPECT_EQ(rec->volumeCalls[clipVoice].size(), 3u) << "unchanged volumes are not resent";

  Audio::SetMasterVolume(0.5f);
  Frames(1);
  // The source's volume is still 0.2 from the last step, and the master halves it to 0.1.
  EXPECT_FLOAT_EQ(rec->voices().at(clipVoice).volume, 0.1f);
}

struct Silencer {
  // Becomes the last part of the test's name, so it must be unique in the list and hold only
  // characters GoogleTest accepts there, with no spaces.
  const char* name;
  std::function<void(Scene&, AudioSource&)> apply;
};

class AudioSourceSilenced : public AudioSourceTest,
                            public ::testing::WithParamInterface<Silencer> {};

TEST_P(AudioSourceSilenced, StopsEverything) {
  source->clip = Clip(1.0f);
  source->loop = true;
  source->Play();
  source->PlayOneShot(Clip(1.0f));
  // Two of the cases destroy the component, after which the raw source pointer must not be used.
  // The Ref tells whether it is still there, and isPlaying is asked only then.
  Ref<AudioSource> ref(source);
  GetParam().apply(scene, *source);
  Frames(1);
  EXPECT_TRUE(rec->voices().empty());
  if (ref) {
    EXPECT_FALSE(ref->isPlaying());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Audio, AudioSourceSilenced,
    ::testing::Values(
        Silencer{"Disabled", [](Scene&, AudioSource& s) { s.SetEnabled(false); }},
        Silencer{"ObjectDeactivated",
                 [](Scene&, AudioSource& s) { s.gameObject().SetActive(false); }},
        Silencer{"ParentDeactivated",
                 [](Scene& scene, AudioSource& s) {
                   // The source's own object and component stay switched on here; only the parent
                   // is off, so the silence has to come down through the hierarchy.
                   GameObject& parent = scene.CreateObject("Parent");
                   s.transform().SetParent(&parent.transform());
                   parent.SetActive(false);
                 }},
        Silencer{"ComponentDestroyed", [](Scene& scene, AudioSource& s) { scene.Destroy(s); }},
        Silencer{"ObjectDestroyed",
                 [](Scene& scene, AudioSource& s) { scene.Destroy(s.gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectEntersTheWorld) {
  // A detached object gives time to set the clip and loop before Spawn. playOnAwake is not
  // touched, so this also relies on it being on by default.
  GameObject& go = scene.CreateDetached("Music");
  auto& music = go.AddComponent<AudioSource>();
  music.clip = Clip(0.25f);
  music.loop = true;
  EXPECT_FALSE(music.isPlaying());
  scene.Spawn(go);
  EXPECT_TRUE(music.isPlaying());

  auto& quiet = scene.CreateObject("Quiet").AddComponent<AudioSource>();
  quiet.playOnAwake = false;
  quiet.clip = Clip(0.25f);
  // The clip was set after the component joined a live object, so enabling it once more is the
  // moment it could start with a clip in place. playOnAwake being false must hold it back.
  quiet.SetEnabled(false);
  quiet.SetEnabled(true);
  EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnADisabledSourceIsIgnored) {
  source->clip = Clip(0.25f);
  source->SetEnabled(false);
  source->Play();
  source->PlayOneShot(Clip(0.25f));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(rec->voices().empty());
}

TEST_F(AudioSourceTest, PauseHoldsTheRemainingTime) {
  source->clip = Clip(0.25f);
  source->Play();
  Frames(10);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(rec->voices().begin()->second.paused);
  // 50 frames are more than three times the clip's 16. If paused time counted, the voice would be
  // gone; instead the 6 frames left after the first 10 are still there at the end.
  Frames(50);
  ASSERT_EQ(rec->voices().size(), 1u) << "a paused voice is not reaped";
  source->UnPause();
  EXPECT_FALSE(rec->voices().begin()->second.paused);
  EXPECT_EQ(FramesPlaying(), 6);
}

TEST_F(AudioSourceTest, ApplicationPauseStopsTheAudioClock) {
  source->clip = Clip(0.25f);
  source->Play();
  auto& held = scene.CreateObject("Held").AddComponent<AudioSource>();
  held.clip = Clip(1.0f);
  held.Play();
  held.Pause();
  Frames(4);
  Audio::SetPaused(true);
  EXPECT_TRUE(rec->allPaused());
  // None of these 100 frames may count: 4 of the clip's 16 were played before the pause, so 12
  // remain after it.
  Frames(100);
  Audio::SetPaused(false);
  EXPECT_FALSE(rec->allPaused());
  // Voice 2 is the held source's, since the backend numbers voices from 1 in the order they are
  // played.
  EXPECT_TRUE(rec->voices().at(2).paused) << "resuming the app keeps a paused source paused";
  EXPECT_EQ(FramesPlaying(), 12);
}

TEST_F(AudioSourceTest, AClipTheBackendCannotPlayStillTakesItsTime) {
  // A backend without free channels returns no voice; timing must not depend on it.
  struct FullBackend : NullAudioBackend {
    VoiceId Play(const std::shared_ptr<AudioClip>&, float, bool) override { return 0; }
  };
  // rec is not updated for this backend, so the test goes by isPlaying alone and leaves rec
  // untouched.
  Audio::Open(std::make_unique<FullBackend>());
  source->clip = Clip(0.25f);
  source->Play();
  EXPECT_EQ(FramesPlaying(), 16);
}

}  // namespace
}  // namespace engine
