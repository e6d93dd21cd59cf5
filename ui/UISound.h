// UISound: the audio moments the screens ask for (button sound, music, mute,
// the revive tick), so only one file knows the audio manager.
// Relies on AudioManager when the scene has one, else on the preference store.
#pragma once

namespace aerolune {

struct UISound {
  static void ButtonSound();
  static void PlayMusic();
  static void StopMusic();
  static bool Muted();
  // Stores "Mute" and starts or stops the music.
  static void ToggleMute(bool mute);
  static void GeneralButton();
  // The shop's answers: `second` picks the other of the two clips.
  static void LackingFunds(bool second);
  static void Unlock(bool second);
  static void ReviveEffect();
  static void StopSoundFX();
  static void StopCopterBeat();
  static void PlayCopter();
  static void TapToPlay();
  // The mute switch kept without an audio manager goes back to off (a new scene).
  static void ResetFallback();
};

}  // namespace aerolune
