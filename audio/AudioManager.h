// AudioManager: the one owner of the game's sound: music, effects, the rotor's cross-fades, mute.
// Relies on the engine's AudioSource and AudioClip, timed routines and the preference store.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "rules/SavedKeys.h"

namespace aerolune {

class AudioManager : public engine::Behaviour {
 public:
  // The one audio manager; a second one removes itself when it is created.
  static inline engine::Ref<AudioManager> instance;

  // How long a rotor cross-fade lasts, and the preference that remembers the mute switch.
  static constexpr float kCopterFadeSeconds = 0.5f;
  static constexpr const char* kMuteKey = saved::kMute.name;

  // The four sources, named as the scene and the screens know them.
  engine::Ref<engine::AudioSource> SoundFX;     // one-shots, several at once
  engine::Ref<engine::AudioSource> Constant;    // the music; its clip and looping are scene data
  engine::Ref<engine::AudioSource> CopterDown;  // the steady rotor and its falling variant
  engine::Ref<engine::AudioSource> CopterUP;    // the rising variant, then the steady rotor

  std::shared_ptr<engine::AudioClip> helicopter;
  std::shared_ptr<engine::AudioClip> helicopterUP;
  std::shared_ptr<engine::AudioClip> helicopterDOWN;
  std::shared_ptr<engine::AudioClip> startSound;
  std::shared_ptr<engine::AudioClip> reviveEffect;
  std::shared_ptr<engine::AudioClip> death;
  std::shared_ptr<engine::AudioClip> death2;
  std::shared_ptr<engine::AudioClip> unlock;
  std::shared_ptr<engine::AudioClip> unlock2;
  std::shared_ptr<engine::AudioClip> ringOuter;
  std::shared_ptr<engine::AudioClip> ringInner;
  std::shared_ptr<engine::AudioClip> ringInner2;
  std::shared_ptr<engine::AudioClip> ringInner3;
  std::shared_ptr<engine::AudioClip> generalButton;
  std::shared_ptr<engine::AudioClip> lackingFunds;
  std::shared_ptr<engine::AudioClip> lackingFunds2;

  // While true no sound starts. Set it through ToggleMute so the choice is remembered.
  bool mute = false;
  // The last finished rotor cross-fade went to CopterUP.
  bool up = false;
  // A rise has begun and no fall has undone it yet.
  bool started = false;
  // The running rotor cross-fade, if any.
  engine::RoutineHandle wait;
  // A perfect-ring streak went past three and its top chime has played.
  bool longStreak = false;

  void PlaySoundFX(const std::shared_ptr<engine::AudioClip>& clip);
  // Volume 0..1.
  void PlaySoundFX(const std::shared_ptr<engine::AudioClip>& clip, float volume);
  void StopSoundFX();
  // Stores the choice; muting cuts the rotor and the music, unmuting brings back only the music.
  void ToggleMute(bool val);
  void PlayMusic();
  void StopMusic();
  void ButtonSound();
  void TapToPlay();
  // The chime of a perfect ring, by the streak after counting that ring.
  void Ring(int streak);
  // The steady rotor on CopterDown; forgets any rise or fall.
  void PlayCopter();
  // Called every frame while the screen is held; starts a rise only when the rotor is at rest.
  void PlayCopterUp();
  // Called every frame after a release; starts a fall only once a rise has fully faded in.
  void PlayCopterDown();
  // Cuts both rotor sources and every routine; up and started are kept.
  void StopCopterBeat();

  void Awake() override;
  void OnDestroy() override;

  static void Describe(engine::Fields<AudioManager>& f);

 private:
  engine::Routine CopterTransition(engine::Ref<engine::AudioSource> from,
                                   engine::Ref<engine::AudioSource> to, bool dir, float length);
  // Plays the source's clip once, then the steady rotor on a loop on the same source.
  engine::Routine Repeat(engine::Ref<engine::AudioSource> source);
  void StartCrossFade(engine::Ref<engine::AudioSource> from, engine::Ref<engine::AudioSource> to,
                      bool dir);
  // Starts the repeat routine on `source` in place of the one still waiting there, if any.
  // A rise or fall that starts before the last one's clip has ended would otherwise leave
  // the older routine waiting on a source that by then loops: one more for every quick tap.
  void StartRepeat(engine::Ref<engine::AudioSource> source, engine::RoutineHandle& repeat);

  // The repeat routine waiting on each rotor source.
  engine::RoutineHandle repeatUp_;
  engine::RoutineHandle repeatDown_;
};

}  // namespace aerolune
