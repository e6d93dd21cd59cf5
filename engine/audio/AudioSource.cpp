// AudioSource playback and its bookkeeping of voices on the audio clock.
// Relies on Audio for the backend, the clock and the per-frame refresh.
#include "engine/audio/AudioSource.h"

#include "engine/content/Fields.h"

#include <algorithm>

#include "engine/audio/Audio.h"

namespace engine {

namespace {
// Float clocks summed frame by frame drift by a few ulps; a clip counts as over
// a tenth of a millisecond early rather than one whole frame late.
constexpr float kEndTolerance = 1e-4f;
}  // namespace

// Visits the main voice first, then the one-shots in the order they were started. f may change the
// Voice it is given but must not add or remove one-shots, as that would invalidate the loop.
template <typename F>
void AudioSource::ForEachVoice(F&& f) {
  if (main_) f(*main_);
  for (Voice& v : oneShots_) f(v);
}

// volume is clamped here on each call because it is a public field that can hold any number; scale
// was clamped once in StartVoice. With volume 0.5, scale 0.5 and master volume 1 the backend gets
// 0.25.
float AudioSource::VolumeOf(const Voice& v) const {
  return std::clamp(volume, 0.0f, 1.0f) * v.scale * Audio::masterVolume();
}

AudioSource::Voice AudioSource::StartVoice(std::shared_ptr<AudioClip> what, float scale,
                                           bool looping) {
  Voice v;
  v.clip = std::move(what);
  v.scale = std::clamp(scale, 0.0f, 1.0f);
  v.loop = looping;
  // A voice started while the source is paused counts from pausedAt_, so UnPause, which adds the
  // time since pausedAt_, makes it begin at the moment of resuming.
  v.start = paused_ ? pausedAt_ : Audio::Now();
  v.applied = VolumeOf(v);
  AudioBackend& backend = Audio::backend();
  v.id = backend.Play(v.clip, v.applied, v.loop);
  // Play starts the voice sounding, so one begun under either pause is held right away. Id 0 means
  // nothing was started.
  if (v.id && (paused_ || Audio::paused())) backend.SetPaused(v.id, true);
  return v;
}

void AudioSource::Play() {
  if (!isEnabledInWorld() || !clip) return;
  if (main_) Audio::backend().Stop(main_->id);
  main_ = StartVoice(clip, 1.0f, loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!isEnabledInWorld() || !oneShot) return;
  oneShots_.push_back(StartVoice(std::move(oneShot), volumeScale, false));
}

void AudioSource::Stop() {
  if (!main_ && oneShots_.empty()) return;
  AudioBackend& backend = Audio::backend();
  ForEachVoice([&](Voice& v) { backend.Stop(v.id); });
  DropVoices();
}

void AudioSource::DropVoices() {
  main_.reset();
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (paused_) return;
  paused_ = true;
  pausedAt_ = Audio::Now();
  AudioBackend& backend = Audio::backend();
  ForEachVoice([&](Voice& v) { backend.SetPaused(v.id, true); });
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  const float held = Audio::Now() - pausedAt_;
  AudioBackend& backend = Audio::backend();
  ForEachVoice([&](Voice& v) {
    // Moves the start by the length of the pause so the elapsed time stays as it was: start 2,
    // paused at 5 and resumed at 9 gives start 6 and still 3 seconds played.
    v.start += held;
    if (!Audio::paused()) backend.SetPaused(v.id, false);
  });
}

void AudioSource::HoldIfPaused(AudioBackend& backend) {
  if (paused_) ForEachVoice([&](Voice& v) { backend.SetPaused(v.id, true); });
}

// A looping voice never ends by time, while a clip of zero length has ended as soon as it starts.
bool AudioSource::Ended(const Voice& v, float now) const {
  return !v.loop && now - v.start >= v.clip->length() - kEndTolerance;
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  const float now = Audio::Now();
  if (main_ && !Ended(*main_, now)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const Voice& v) { return !Ended(v, now); });
}

void AudioSource::Refresh(AudioBackend& backend, float now) {
  if (paused_) return;
  if (main_ && Ended(*main_, now)) {
    backend.Stop(main_->id);
    main_.reset();
  }
  // The predicate also stops the voice, which works because it runs exactly once per element.
  std::erase_if(oneShots_, [&](const Voice& v) {
    if (!Ended(v, now)) return false;
    backend.Stop(v.id);
    return true;
  });
  ForEachVoice([&](Voice& v) {
    const float wanted = VolumeOf(v);
    if (wanted != v.applied) {
      backend.SetVolume(v.id, wanted);
      v.applied = wanted;
    }
  });
}

void AudioSource::OnEnable() {
  Audio::Register(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  Audio::Unregister(*this);
}

void AudioSource::Describe(Fields<AudioSource>& f) {
  f.asset("clip", &AudioSource::clip)
      .value("volume", &AudioSource::volume)
      .value("loop", &AudioSource::loop)
      .value("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
