// The input recorder: one line per event, each frame written whole as it ends.
// Relies on Input::SetRecorder, InputScript::Format and POSIX files.
#include "engine/input/InputRecorder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"

namespace engine {

InputRecorder::InputRecorder(const std::string& path, const ScriptHeader& header) : path_(path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0)
    throw std::runtime_error(
        fmt::format("{}: cannot write the recording: {}", path, std::strerror(errno)));
  pending_ = "# Recorded input: replay it with --input\n" + InputScript::Format(header);
  Flush();
  if (failed_) {
    ::close(fd_);
    fd_ = -1;
    throw std::runtime_error(fmt::format("{}: cannot write the recording: {}", path, reason_));
  }
  headerWritten_ = true;
  Input::SetRecorder([this](const ScriptEvent& e) { Write(e); });
}

InputRecorder::~InputRecorder() {
  if (!finished_) {
    Input::SetRecorder({});
    Flush();
  }
  if (fd_ >= 0) ::close(fd_);
}

void InputRecorder::Write(const ScriptEvent& event) {
  pending_ += InputScript::Format(event);
  pending_ += '\n';
}

void InputRecorder::Flush() {
  size_t done = 0;
  while (!failed_ && done < pending_.size()) {
    const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      reason_ = n < 0 ? std::strerror(errno) : "nothing was written";
      // The header's failure is the constructor's to report.
      if (headerWritten_) Log::Errorf("Cannot write the recording to {}: {}", path_, reason_);
      break;
    }
    done += static_cast<size_t>(n);
  }
  pending_.clear();
}

void InputRecorder::FrameTime(int frame, float seconds) {
  if (finished_) return;
  ScriptEvent e;
  e.frame = frame;
  e.action = ScriptAction::FrameTime;
  e.seconds = seconds;
  Write(e);
}

void InputRecorder::Digest(int frame, const std::string& state) {
  if (finished_) return;
  ScriptEvent e;
  e.frame = frame;
  e.action = ScriptAction::Digest;
  e.path = state.empty() ? "-" : state;  // the line needs a word
  Write(e);
}

void InputRecorder::EndFrame() {
  if (!finished_) Flush();
}

bool InputRecorder::Finish(int frame, const std::string& state) {
  if (finished_) return !failed_;
  finished_ = true;
  Input::SetRecorder({});
  ScriptEvent e;
  e.frame = frame;
  e.action = ScriptAction::End;
  e.path = state.empty() ? "-" : state;
  Write(e);
  Flush();
  return !failed_;
}

}  // namespace engine
