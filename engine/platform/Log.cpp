// The engine log: information and error lines, fanned out to sinks.
// Relies on the C standard streams for stderr and the file sink.
#include "engine/platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {

// Copies the text, since the view may point into a temporary string that Infof or Errorf
// formatted.
void MemoryLogSink::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

// Returns a copy made under the lock, so the caller can walk it while other threads add lines.
std::vector<LogLine> MemoryLogSink::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> MemoryLogSink::Errors() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

bool MemoryLogSink::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

void MemoryLogSink::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

namespace {

// Owns the stream it is given and closes it when the last shared pointer to the sink goes.
class FileLogSink : public LogSink {
 public:
  explicit FileLogSink(std::FILE* f) : file_(f) {}
  ~FileLogSink() override { std::fclose(file_); }
  void Write(LogLevel level, std::string_view text) override {
    // The precision bounds the read, since a string_view need not end in a zero byte.
    std::fprintf(file_, "%s %.*s\n", level == LogLevel::Error ? "E" : "I",
                 static_cast<int>(text.size()), text.data());
    // Flushed per line so that the last lines before a crash are not lost in the stream's buffer.
    std::fflush(file_);
  }

 private:
  std::FILE* file_;
};

struct LogState {
  std::mutex mutex;  // guards sinks and toStderr
  std::vector<std::shared_ptr<LogSink>> sinks;
  bool toStderr = true;
  // Atomic, so it is counted and read without taking the mutex.
  std::atomic<int> errors{0};
};

LogState& State() {
  static LogState state;
  return state;
}

// Writes happen after the lock is released, so a sink may itself log. Two threads can therefore be
// in the same sink at once, and a sink just removed may still get a line already on its way; the
// copied pointers keep it alive until then.
void Emit(LogLevel level, std::string_view text) {
  auto& s = State();
  if (level == LogLevel::Error) ++s.errors;
  // A copy taken under the lock, so a sink may add or remove sinks while it writes.
  std::vector<std::shared_ptr<LogSink>> sinks;
  bool toStderr;
  {
    std::lock_guard lock(s.mutex);
    sinks = s.sinks;
    toStderr = s.toStderr;
  }
  if (toStderr)
    std::fprintf(stderr, "[%s] %.*s\n", level == LogLevel::Error ? "error" : "info",
                 static_cast<int>(text.size()), text.data());
  for (auto& sink : sinks) sink->Write(level, text);
}

}  // namespace

// The limit counts input bytes, not output: an escaped byte takes four characters, so a newline
// becomes \x0a and the result can be longer than limit.
std::string Log::Printable(std::string_view text, size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Reached only when a byte lies beyond the limit: with limit 3, "abcd" gives "abc..." but
    // "abc" stays whole.
    if (i == limit) return out + "...";
    // Unsigned first, because a negative char would index outside kHex.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void Log::Info(std::string_view text) {
  Emit(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
  Emit(LogLevel::Error, text);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(State().mutex);
  State().sinks.push_back(std::move(sink));
}

// Matches by pointer and drops every entry for that sink if it was added twice; an unknown sink
// changes nothing.
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(State().mutex);
  auto& v = State().sinks;
  v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::ClearSinks() {
  // Declared before the lock guard and so destroyed after it. A sink whose destructor logs would
  // otherwise wait on a mutex its own thread holds.
  std::vector<std::shared_ptr<LogSink>> gone;  // closed outside the lock
  std::lock_guard lock(State().mutex);
  gone.swap(State().sinks);
}

// The log and the caller share the sink, so the file stays open after RemoveSink until the
// caller's pointer is gone too.
std::shared_ptr<LogSink> Log::AddFileSink(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return nullptr;
  auto sink = std::make_shared<FileLogSink>(f);
  AddSink(sink);
  return sink;
}

void Log::SetStderr(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().toStderr = enabled;
}

int Log::ErrorCount() {
  return State().errors.load();
}
void Log::ResetErrorCount() {
  State().errors = 0;
}

}  // namespace engine
