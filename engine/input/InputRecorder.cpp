// The input recorder: one line per event, flushed when the run ends.
// Relies on Input::SetRecorder and InputScript::Format.
#include "engine/input/InputRecorder.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
std::string Reason() {
  return errno ? std::strerror(errno) : "write failed";
}
}  // namespace

InputRecorder::InputRecorder(const std::string& path, const ScriptHeader& header) : path_(path) {
  errno = 0;
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_)
    throw std::runtime_error(fmt::format("{}: cannot write the recording: {}", path, Reason()));
  // A file that takes nothing (a full disk, /dev/full) is found out before the run, not after.
  out_ << "# Recorded input: replay it with --input\n" << InputScript::Format(header);
  out_.flush();
  if (!out_)
    throw std::runtime_error(fmt::format("{}: cannot write the recording: {}", path, Reason()));
  Input::SetRecorder([this](const ScriptEvent& e) { Write(e); });
}

InputRecorder::~InputRecorder() {
  if (!finished_) Input::SetRecorder({});
}

void InputRecorder::Write(const ScriptEvent& event) {
  if (event.action == ScriptAction::Quit) quitWritten_ = true;
  out_ << InputScript::Format(event) << '\n';
}

void InputRecorder::FrameTime(int frame, float seconds) {
  if (finished_) return;
  ScriptEvent e;
  e.frame = frame;
  e.action = ScriptAction::FrameTime;
  e.seconds = seconds;
  Write(e);
}

bool InputRecorder::Finish(int frame) {
  if (finished_) return written_;
  finished_ = true;
  Input::SetRecorder({});
  if (!quitWritten_) {
    ScriptEvent e;
    e.frame = frame;
    e.action = ScriptAction::Quit;
    Write(e);
  }
  errno = 0;
  out_.flush();
  if (out_) out_.close();
  written_ = static_cast<bool>(out_);
  if (!written_) Log::Errorf("Cannot write the recording to {}: {}", path_, Reason());
  return written_;
}

}  // namespace engine
