// Writes the input of a run as an input script that replays it: the header
// lines, each frame's duration, every event the input layer applies, the
// game's state digests and the end line. Each frame reaches the file whole,
// in one write as the frame ends, so a crash or a killed process keeps the
// run up to its last frame.
// A recorder may also keep the lines in memory (or only there, without a file), so that a run
// can be handed on as a whole recording while the game goes on.
// Relies on Input's recorder hook and InputScript's line forms.
#pragma once

#include <cstdint>
#include <string>

#include "engine/input/InputScript.h"

namespace engine {

class InputRecorder {
 public:
  // Starts listening to Input and writes the header. Throws std::runtime_error
  // "path: cannot write the recording: reason" when the file cannot be opened or refuses
  // its header (a full disk, /dev/full is found out before the run, not after).
  InputRecorder(const std::string& path, const ScriptHeader& header);
  // Keeps every line in memory; with an empty path only there, and nothing can fail.
  InputRecorder(const std::string& path, const ScriptHeader& header, bool keepInMemory);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // The duration the frame is about to run with; written before its events.
  void FrameTime(int frame, float seconds);
  // The game's state at the end of the frame, as a "digest" line.
  void Digest(int frame, const std::string& state);
  // The wall clock the run reads from this frame on, as a "clock" line.
  void Clock(int frame, int64_t milliseconds);
  // The frame is over: its lines go to the file.
  void EndFrame();
  // The run ended before this frame, in this state: the end line, which a replay stops at.
  // Stops listening; later calls write nothing. False when any of the recording could not
  // be written (logged once, when it happened), so the run can end with a failure instead of
  // a recording that lies.
  bool Finish(int frame, const std::string& state);

  // The recording so far as a whole script, its header as given (so lines learnt during the
  // run can join it) and ending, like Finish, before frame in state. Empty unless kept in
  // memory. The recorder itself goes on.
  std::string TextEndingAt(const ScriptHeader& header, int frame, const std::string& state) const;
  const ScriptHeader& header() const { return header_; }

  // A write failed (the reason was logged once); the file holds what came before.
  bool failed() const { return failed_; }

 private:
  void Write(const ScriptEvent& event);
  void Flush();

  std::string path_;
  ScriptHeader header_;
  bool keepInMemory_ = false;
  std::string kept_;  // every line after the header, as the frames ended
  int fd_ = -1;
  std::string pending_;  // the current frame's lines
  bool finished_ = false;
  bool failed_ = false;
  bool headerWritten_ = false;
  std::string reason_;  // why the first failed write failed
};

}  // namespace engine
