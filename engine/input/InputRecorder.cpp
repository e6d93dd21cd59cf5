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

namespace {
constexpr const char* kFirstLine = "# Recorded input: replay it with --input\n";
}

InputRecorder::InputRecorder(const std::string& path, const ScriptHeader& header)
    : InputRecorder(path, header, false) {}

InputRecorder::InputRecorder(const std::string& path, const ScriptHeader& header, bool keepInMemory)
    : path_(path), header_(header), keepInMemory_(keepInMemory) {
  if (path.empty()) {
    keepInMemory_ = true;
    // Set although no header is written, as Flush adds lines to kept_ only once this is true.
    headerWritten_ = true;
    Input::SetRecorder([this](const ScriptEvent& e) { Write(e); });
    return;
  }
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0)
    throw std::runtime_error(
        fmt::format("{}: cannot write the recording: {}", path, std::strerror(errno)));
  pending_ = kFirstLine + InputScript::Format(header);
  // The header goes out before the recorder listens, so no event line can come ahead of it.
  Flush();
  // A constructor that throws gets no destructor call, so the descriptor has to be closed here.
  if (failed_) {
    ::close(fd_);
    fd_ = -1;
    throw std::runtime_error(fmt::format("{}: cannot write the recording: {}", path, reason_));
  }
  headerWritten_ = true;
  Input::SetRecorder([this](const ScriptEvent& e) { Write(e); });
}

InputRecorder::~InputRecorder() {
  // After Finish the hook is already released and may belong to a newer recorder, so it is left
  // alone. Without Finish the last lines are still flushed, but no end line is written.
  if (!finished_) {
    Input::SetRecorder({});
    Flush();
  }
  if (fd_ >= 0) ::close(fd_);
}

void InputRecorder::Write(const ScriptEvent& event) {
  pending_ += InputScript::Format(event);
  // In a script with a version line and no end line, Parse drops an unterminated last line as cut
  // off, so the newline marks the event as complete.
  pending_ += '\n';
}

void InputRecorder::Flush() {
  // The header is the memory copy's to write when it is asked for.
  if (keepInMemory_ && headerWritten_) kept_ += pending_;
  if (fd_ < 0) {
    pending_.clear();
    return;
  }
  size_t done = 0;
  // A write may take only part of the data: with 100 bytes pending and 60 taken, the next round
  // sends 40 from offset 60. Once failed_ is set, later frames are not written, so the file has no
  // gap in its middle.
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

void InputRecorder::Clock(int frame, int64_t milliseconds) {
  if (finished_) return;
  ScriptEvent e;
  e.frame = frame;
  e.action = ScriptAction::Clock;
  e.clockMs = milliseconds;
  Write(e);
}

void InputRecorder::EndFrame() {
  if (!finished_) Flush();
}

std::string InputRecorder::TextEndingAt(const ScriptHeader& header, int frame,
                                        const std::string& state) const {
  if (!keepInMemory_) return "";
  ScriptEvent e;
  e.frame = frame;
  e.action = ScriptAction::End;
  e.path = state.empty() ? "-" : state;
  // kept_ holds flushed lines only, so events since the last EndFrame are not in this text.
  return kFirstLine + InputScript::Format(header) + kept_ + InputScript::Format(e) + "\n";
}

bool InputRecorder::Finish(int frame, const std::string& state) {
  if (finished_) return !failed_;
  // Turns away a second Finish and later FrameTime, Digest and Clock calls. Write does not test
  // it, so the end line below still gets through.
  finished_ = true;
  // Detached before the end line is added, since Parse rejects any event after it.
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
