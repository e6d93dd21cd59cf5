// The voices that play streamed clips, mixed on the audio thread into 16-bit stereo at
// the clip rate. Any backend that owns an audio callback feeds from it (SDL_mixer's
// music hook on the desktop). Relies on VorbisStream and the standard library only.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class VorbisStream;

class StreamMixer {
 public:
  StreamMixer();
  ~StreamMixer();

  // All but Mix are called from one thread, the one that owns the backend.
  // Opens the clip's file on the calling thread; false (logged) when it cannot be read.
  bool Play(VoiceId id, const AudioClip& clip, float volume, bool loop);
  // False when `id` is not one of its voices, so the caller can look elsewhere.
  bool Stop(VoiceId id);
  bool SetVolume(VoiceId id, float volume);
  bool SetPaused(VoiceId id, bool paused);
  void SetAllPaused(bool paused);
  void StopAll();

  // Audio thread: overwrites `out` with `frames` stereo sample frames of every playing voice.
  // A voice that falls silent before its file's end (a decoding fault, or no sound decoding
  // at all) is reported in one error line, once per file.
  void Mix(int16_t* out, int frames);

 private:
  struct Voice {
    VoiceId id = 0;
    std::unique_ptr<VorbisStream> stream;
    int gain = 0;  // 0..128, the same steps as a mixer channel's volume
    bool paused = false;
    bool ended = false;
  };
  Voice* Find(VoiceId id);
  void MixLocked(int16_t* out, int frames, std::string& report);

  // The caller's thread only: which voices are streamed, so the rest never wait on the lock.
  bool Owns(VoiceId id) const;
  std::vector<VoiceId> ids_;

  std::mutex mutex_;  // held briefly by both threads; decoding runs under it, opening does not
  std::vector<Voice> voices_;
  // Files whose stream fell silent and has been reported, so music that is played again and
  // again is reported once.
  std::vector<std::string> reportedFaults_;
  std::vector<int16_t> decoded_;
  std::vector<int32_t> sum_;
  bool allPaused_ = false;
};

}  // namespace engine
