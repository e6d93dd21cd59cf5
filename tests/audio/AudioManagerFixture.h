// A live scene with one audio manager on four sources, short synthetic clips and a play recorder.
// Relies on the engine's audio module, Scene and an in-memory preference store.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "tests/support/LogCapture.h"

namespace aerolune::test {

// 1/64 s is exact in binary, so clip ends fall on whole frames; it is longer than a
// cross-fade step, so each step takes one frame.
constexpr float kDt = 1.0f / 64.0f;

// The silent backend, plus every Play in order.
class PlayRecorder : public engine::NullAudioBackend {
 public:
  struct Played {
    std::string clip;
    float volume;
    bool loop;
  };
  engine::VoiceId Play(const std::shared_ptr<engine::AudioClip>& clip, float volume,
                       bool loop) override {
    plays.push_back({clip ? clip->name() : std::string(), volume, loop});
    return NullAudioBackend::Play(clip, volume, loop);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Played& p : plays) out.push_back(p.clip);
    return out;
  }
  std::vector<Played> plays;
};

inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
  return std::make_shared<engine::AudioClip>(
      name, 1, std::vector<int16_t>(static_cast<size_t>(seconds * engine::AudioClip::kFrequency)));
}

class AudioManagerFixture : public ::testing::Test {
 protected:
  // The rise and fall variants are longer than a cross-fade's 101 frames (1.58 s),
  // so the repeat routine's hand-over to the steady loop can be told apart from the fade.
  static constexpr float kUpSeconds = 2.0f;
  static constexpr float kDownSeconds = 1.75f;

  void SetUp() override {
    engine::Time::Reset();
    engine::Preferences::SetInstance(engine::Preferences::OpenInMemory());
    auto backend = std::make_unique<PlayRecorder>();
    rec = backend.get();
    engine::Audio::Open(std::move(backend));
    engine::Audio::Attach(scene);
    manager = &MakeManager("AudioManager");
  }
  void TearDown() override {
    engine::Audio::Close();
    engine::Preferences::SetInstance(nullptr);
  }

  AudioManager& MakeManager(const std::string& name) {
    engine::GameObject& go = scene.CreateDetached(name);
    engine::AudioSource* sources[4];
    for (auto*& s : sources) {
      s = &go.AddComponent<engine::AudioSource>();
      s->playOnAwake = false;
    }
    sources[1]->clip = Clip("music", 4.0f);
    sources[1]->loop = true;
    auto& m = go.AddComponent<AudioManager>();
    m.SoundFX = sources[0];
    m.Constant = sources[1];
    m.CopterDown = sources[2];
    m.CopterUP = sources[3];
    m.helicopter = Clip("helicopter", 1.0f);
    m.helicopterUP = Clip("helicopterUP", kUpSeconds);
    m.helicopterDOWN = Clip("helicopterDOWN", kDownSeconds);
    m.startSound = Clip("startSound", 0.25f);
    m.reviveEffect = Clip("reviveEffect", 0.25f);
    m.death = Clip("death", 0.25f);
    m.death2 = Clip("death2", 0.25f);
    m.unlock = Clip("unlock", 0.25f);
    m.unlock2 = Clip("unlock2", 0.25f);
    m.ringOuter = Clip("ringOuter", 0.25f);
    m.ringInner = Clip("ringInner", 0.25f);
    m.ringInner2 = Clip("ringInner2", 0.25f);
    m.ringInner3 = Clip("ringInner3", 0.25f);
    m.generalButton = Clip("generalButton", 0.25f);
    m.lackingFunds = Clip("lackingFunds", 0.25f);
    m.lackingFunds2 = Clip("lackingFunds2", 0.25f);
    scene.Spawn(go);
    return m;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kDt);
  }
  engine::AudioSource& up() { return *manager->CopterUP; }
  engine::AudioSource& down() { return *manager->CopterDown; }

  LogCapture log;
  engine::Scene scene;
  PlayRecorder* rec = nullptr;
  AudioManager* manager = nullptr;
};

}  // namespace aerolune::test
