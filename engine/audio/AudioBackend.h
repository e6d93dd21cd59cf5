// The sound output behind every AudioSource: starts, stops and adjusts voices.
// Relies on AudioClip; timing is kept by the sources, never read back from a backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// 0 is never a voice; a backend returns it when it cannot play.
using VoiceId = uint32_t;

// A silent backend and a real one must agree on what is playing, so no caller
// asks a backend whether a voice has ended.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual std::string name() const = 0;
  // Volume 0..1, already multiplied out by the caller.
  virtual VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
  // A voice that has already ended or was never started is ignored.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  // The application went to the background or came back.
  virtual void SetAllPaused(bool paused) = 0;
  // Sample frames the device has mixed since it opened: where "now" falls in the output.
  // -1 when nothing is mixed (silent backends).
  virtual int64_t mixedFrames() const { return -1; }
};

}  // namespace engine
