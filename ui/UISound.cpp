// UISound: the screens' audio moments, passed to the audio manager.
// Relies on AudioManager when the scene has one; without it (bare test scenes)
// the moments are silent and the mute switch is only remembered.
#include "ui/UISound.h"

#include "audio/AudioManager.h"
#include "engine/platform/Preferences.h"
#include "rules/SavedKeys.h"

namespace aerolune {

namespace {
// The mute switch when there is no audio manager: like its own, off until toggled.
bool& FallbackMute() {
  static bool mute = false;
  return mute;
}
AudioManager* Audio() {
  return AudioManager::instance.Get();
}
}  // namespace

void UISound::ButtonSound() {
  if (auto* a = Audio()) a->ButtonSound();
}
void UISound::PlayMusic() {
  if (auto* a = Audio()) a->PlayMusic();
}
void UISound::StopMusic() {
  if (auto* a = Audio()) a->StopMusic();
}
void UISound::GeneralButton() {
  if (auto* a = Audio()) a->PlaySoundFX(a->generalButton, 1.0f);
}
void UISound::LackingFunds(bool second) {
  if (auto* a = Audio()) a->PlaySoundFX(second ? a->lackingFunds2 : a->lackingFunds, 1.0f);
}
void UISound::Unlock(bool second) {
  if (auto* a = Audio()) a->PlaySoundFX(second ? a->unlock2 : a->unlock, 1.0f);
}
void UISound::ReviveEffect() {
  if (auto* a = Audio()) a->PlaySoundFX(a->reviveEffect);
}
void UISound::StopSoundFX() {
  if (auto* a = Audio()) a->StopSoundFX();
}
void UISound::StopCopterBeat() {
  if (auto* a = Audio()) a->StopCopterBeat();
}
void UISound::PlayCopter() {
  if (auto* a = Audio()) a->PlayCopter();
}
void UISound::TapToPlay() {
  if (auto* a = Audio()) a->TapToPlay();
}

bool UISound::Muted() {
  if (auto* a = Audio()) return a->mute;
  return FallbackMute();
}

void UISound::ToggleMute(bool mute) {
  if (auto* a = Audio()) {
    a->ToggleMute(mute);
    return;
  }
  FallbackMute() = mute;
  engine::Preferences::Instance().SetInt(saved::kMute.name, mute ? 1 : 0);
}

void UISound::ResetFallback() {
  FallbackMute() = false;
}

}  // namespace aerolune
