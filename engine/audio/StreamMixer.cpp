// Mixing streamed voices: each decodes just what one audio callback needs.
// Relies on VorbisStream; opening and closing files stay off the audio thread.
#include "engine/audio/StreamMixer.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisStream.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Plays up to four streamed clips at once, decoding each inside the audio callback as it is
// needed. Play opens a stream on the controlling thread and adds it to voices_ under mutex_; Mix
// takes the same lock, sums the active voices in 32 bits and clamps the result to 16. ids_ belongs
// to the controlling thread alone and lets calls for other ids return without locking. A voice
// that has run out keeps its slot, silent, until Stop or StopAll removes it.
constexpr int kMaxGain = 128;
constexpr size_t kVoiceSlots = 4;
constexpr int kMaxFrames = 8192;  // a callback asking for more is served in slices

int Gain(float volume) {
  // Adding 0.5 before the cast rounds to the nearest step: 0.7 gives 89.6 + 0.5, so 90 rather than
  // 89.
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * kMaxGain + 0.5f);
}
}  // namespace

StreamMixer::StreamMixer() {
  // Sized once, so the audio thread never allocates.
  voices_.reserve(kVoiceSlots);
  decoded_.resize(static_cast<size_t>(kMaxFrames) * 2);
  sum_.resize(static_cast<size_t>(kMaxFrames) * 2);
}

StreamMixer::~StreamMixer() {
  StopAll();
}

// The caller must hold mutex_, and the pointer holds only until voices_ changes.
StreamMixer::Voice* StreamMixer::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

bool StreamMixer::Owns(VoiceId id) const {
  return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

bool StreamMixer::Play(VoiceId id, const AudioClip& clip, float volume, bool loop) {
  std::unique_ptr<VorbisStream> stream;
  try {
    stream = std::make_unique<VorbisStream>(clip.streamFile(), clip.fileName(), loop);
  } catch (const std::exception& e) {
    Log::Errorf("Audio: cannot stream '{}': {}", clip.name(), e.what());
    return false;
  }
  // Declared after stream, so the lock is released first on return: a dropped clip's file closes
  // without holding up the audio callback.
  std::lock_guard lock(mutex_);
  if (voices_.size() >= kVoiceSlots) {
    Log::Errorf("Audio: {} streamed clips already play; '{}' is dropped", kVoiceSlots, clip.name());
    return false;
  }
  voices_.push_back(Voice{id, std::move(stream), Gain(volume), false, false});
  ids_.push_back(id);
  return true;
}

bool StreamMixer::Stop(VoiceId id) {
  if (!Owns(id)) return false;
  std::erase(ids_, id);
  std::unique_ptr<VorbisStream> closing;  // closed after the lock is let go
  {
    std::lock_guard lock(mutex_);
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return false;
    closing = std::move(it->stream);
    voices_.erase(it);
  }
  return true;
}

bool StreamMixer::SetVolume(VoiceId id, float volume) {
  if (!Owns(id)) return false;
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (v) v->gain = Gain(volume);
  return v != nullptr;
}

bool StreamMixer::SetPaused(VoiceId id, bool paused) {
  if (!Owns(id)) return false;
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (v) v->paused = paused;
  return v != nullptr;
}

void StreamMixer::SetAllPaused(bool paused) {
  std::lock_guard lock(mutex_);
  allPaused_ = paused;
}

void StreamMixer::StopAll() {
  ids_.clear();
  std::vector<Voice> closing;
  {
    std::lock_guard lock(mutex_);
    closing.swap(voices_);
    // The swap took the reserved storage along, so the slots are reserved again. The old streams
    // close when closing goes out of scope, after the unlock.
    voices_.reserve(kVoiceSlots);
  }
}

void StreamMixer::Mix(int16_t* out, int frames) {
  std::string report;  // logged once the lock is let go
  {
    std::lock_guard lock(mutex_);
    MixLocked(out, frames, report);
  }
  if (!report.empty()) Log::Error(report);
}

void StreamMixer::MixLocked(int16_t* out, int frames, std::string& report) {
  while (frames > 0) {
    // A request for 20000 frames is served as 8192, 8192 and 3616, which keeps each slice within
    // decoded_ and sum_.
    const int n = std::min(frames, kMaxFrames);
    const size_t values = static_cast<size_t>(n) * 2;
    std::fill_n(sum_.begin(), values, 0);
    // When all is paused the sums stay zero, so silence is still written, and no stream is read,
    // so each resumes where it stopped.
    if (!allPaused_)
      for (Voice& v : voices_) {
        if (v.paused || v.ended) continue;
        const int channels = v.stream->channels();
        const int got = v.stream->Read(decoded_.data(), n);
        if (got < n) {
          v.ended = true;  // the source's clock ends it; until then, silence
          const VorbisStream& stream = *v.stream;
          if (!stream.fault().empty() && report.empty() &&
              std::find(reportedFaults_.begin(), reportedFaults_.end(), stream.fileName()) ==
                  reportedFaults_.end()) {
            reportedFaults_.push_back(stream.fileName());
            report = fmt::format("Audio: {} plays silence: {}", stream.fileName(), stream.fault());
          }
        }
        for (int i = 0; i < got; ++i) {
          const int32_t l = decoded_[static_cast<size_t>(i * channels)];
          // A mono voice holds one value per frame, which goes to both sides.
          const int32_t r = channels == 2 ? decoded_[static_cast<size_t>(i * 2 + 1)] : l;
          sum_[static_cast<size_t>(i) * 2] += l * v.gain / kMaxGain;
          sum_[static_cast<size_t>(i) * 2 + 1] += r * v.gain / kMaxGain;
        }
      }
    // Clamping keeps loud sums from wrapping: two voices at 30000 make 60000, which becomes 32767
    // instead of -5536.
    for (size_t i = 0; i < values; ++i)
      out[i] = static_cast<int16_t>(std::clamp<int32_t>(sum_[i], INT16_MIN, INT16_MAX));
    out += values;
    frames -= n;
  }
}

}  // namespace engine
