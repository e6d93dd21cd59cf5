// AudioManager: music, effects, the rotor's cross-fades and the remembered mute switch.
// Relies on AudioSource's clock-based isPlaying, timed routines and the preference store.
#include "audio/AudioManager.h"

#include "engine/content/Fields.h"

#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"

namespace aerolune {

void AudioManager::Describe(engine::Fields<AudioManager>& f) {
  f.ref("SoundFX", &AudioManager::SoundFX)
      .ref("Constant", &AudioManager::Constant)
      .ref("CopterDown", &AudioManager::CopterDown)
      .ref("CopterUP", &AudioManager::CopterUP)
      .asset("helicopter", &AudioManager::helicopter)
      .asset("helicopterUP", &AudioManager::helicopterUP)
      .asset("helicopterDOWN", &AudioManager::helicopterDOWN)
      .asset("startSound", &AudioManager::startSound)
      .asset("reviveEffect", &AudioManager::reviveEffect)
      .asset("death", &AudioManager::death)
      .asset("death2", &AudioManager::death2)
      .asset("unlock", &AudioManager::unlock)
      .asset("unlock2", &AudioManager::unlock2)
      .asset("ringOuter", &AudioManager::ringOuter)
      .asset("ringInner", &AudioManager::ringInner)
      .asset("ringInner2", &AudioManager::ringInner2)
      .asset("ringInner3", &AudioManager::ringInner3)
      .asset("generalButton", &AudioManager::generalButton)
      .asset("lackingFunds", &AudioManager::lackingFunds)
      .asset("lackingFunds2", &AudioManager::lackingFunds2);
}

void AudioManager::Awake() {
  if (instance && instance != this) {
    scene().Destroy(static_cast<engine::Component&>(*this));
    return;
  }
  instance = this;
  if (CopterUP) CopterUP->clip = helicopterUP;
  if (CopterDown) CopterDown->clip = helicopterDOWN;
}

void AudioManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AudioManager::PlaySoundFX(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!mute) PlaySoundFX(clip, 1.0f);
}

void AudioManager::PlaySoundFX(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
  if (!mute && SoundFX) SoundFX->PlayOneShot(clip, volume);
}

void AudioManager::StopSoundFX() {
  if (SoundFX) SoundFX->Stop();
}

void AudioManager::ToggleMute(bool val) {
  mute = val;
  engine::Preferences::Instance().SetInt(kMuteKey, val ? 1 : 0);
  if (val) {
    StopCopterBeat();
    StopMusic();
  } else {
    // The rotor waits for the next run start or revive: a menu has no helicopter to hear.
    PlayMusic();
  }
}

void AudioManager::PlayMusic() {
  if (!mute && Constant) Constant->Play();
}

void AudioManager::StopMusic() {
  if (Constant) Constant->Stop();
}

void AudioManager::ButtonSound() {
  if (!mute) PlaySoundFX(generalButton, 1.0f);
}

void AudioManager::TapToPlay() {
  if (!mute) PlaySoundFX(startSound, 1.0f);
}

void AudioManager::Ring(int streak) {
  // The streak is held at three by the game, so every ring past the fourth arrives as four:
  // the top chime plays once, then the plain outer chime until the streak breaks.
  std::shared_ptr<engine::AudioClip> clip;
  if (streak <= 0) {
    clip = ringOuter;
    longStreak = false;
  } else if (streak == 1) {
    clip = ringInner;
    longStreak = false;
  } else if (longStreak) {
    clip = ringOuter;
  } else if (streak <= 3) {
    clip = ringInner2;
  } else {
    clip = ringInner3;
    longStreak = true;
  }
  if (!mute) PlaySoundFX(clip, 1.0f);
}

void AudioManager::PlayCopter() {
  if (mute || !CopterDown) return;
  CopterDown->clip = helicopter;
  CopterDown->volume = 1.0f;
  CopterDown->loop = true;
  CopterDown->Play();
  up = false;
  started = false;
}

void AudioManager::PlayCopterUp() {
  if (mute || up || started || !CopterUP) return;
  CopterUP->loop = false;
  CopterUP->clip = helicopterUP;
  started = true;
  StartCrossFade(CopterDown, CopterUP, true);
  StartRepeat(CopterUP, repeatUp_);
}

void AudioManager::PlayCopterDown() {
  if (mute || !up || !started || !CopterDown) return;
  CopterDown->loop = false;
  CopterDown->clip = helicopterDOWN;
  started = false;
  StartCrossFade(CopterUP, CopterDown, false);
  StartRepeat(CopterDown, repeatDown_);
}

void AudioManager::StartCrossFade(engine::Ref<engine::AudioSource> from,
                                  engine::Ref<engine::AudioSource> to, bool dir) {
  if (wait) StopRoutine(wait);
  wait = StartRoutine(CopterTransition(from, to, dir, kCopterFadeSeconds));
}

void AudioManager::StartRepeat(engine::Ref<engine::AudioSource> source,
                               engine::RoutineHandle& repeat) {
  if (repeat) StopRoutine(repeat);
  repeat = StartRoutine(Repeat(std::move(source)));
}

void AudioManager::StopCopterBeat() {
  if (CopterUP) CopterUP->Stop();
  if (CopterDown) CopterDown->Stop();
  StopAllRoutines();
  wait = {};
}

engine::Routine AudioManager::CopterTransition(engine::Ref<engine::AudioSource> from,
                                               engine::Ref<engine::AudioSource> to, bool dir,
                                               float length) {
  // Single precision on purpose: a hundred steps of 0.01 stay just below 1, so the fade
  // takes 101 steps and ends a hair short of full volume, as the rotor mix was tuned.
  float percent = 0.0f;
  while (percent < 1.0f) {
    if (from) from->volume = 1.0f - percent;
    if (to) to->volume = percent;
    percent += 0.01f;
    co_await engine::Wait(length / 100.0f);
  }
  up = dir;
  wait = {};
}

engine::Routine AudioManager::Repeat(engine::Ref<engine::AudioSource> source) {
  if (!source) co_return;
  source->Play();
  co_await engine::WaitUntil([source] { return !source || !source->isPlaying(); });
  if (!source) co_return;
  source->loop = true;
  source->clip = helicopter;
  source->Play();
}

}  // namespace aerolune
