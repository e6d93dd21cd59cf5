// Writes the input of a run as an input script that replays it: the header
// lines, each frame's duration and every event the input layer applies.
// Relies on Input's recorder hook and InputScript's line forms.
#pragma once

#include <fstream>
#include <string>

#include "engine/input/InputScript.h"

namespace engine {

class InputRecorder {
 public:
  // Starts listening to Input. Throws std::runtime_error "path: cannot write
  // the recording" (and why) when the file cannot be opened or refuses its header.
  InputRecorder(const std::string& path, const ScriptHeader& header);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // The duration the frame is about to run with; written before its events.
  void FrameTime(int frame, float seconds);
  // The run ended before this frame: a "quit" there ends the replay in the same place.
  // Stops listening; later calls write nothing. False (logged) when any of the recording
  // could not be written, so the run can end with a failure instead of a recording that lies.
  bool Finish(int frame);

 private:
  void Write(const ScriptEvent& event);

  std::string path_;
  std::ofstream out_;
  bool finished_ = false;
  bool written_ = true;
  bool quitWritten_ = false;
};

}  // namespace engine
