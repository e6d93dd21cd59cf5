// The engine log: information and error lines, fanned out to sinks.
// Relies on fmt; sinks are stderr, a file in the data directory and, in tests, memory.
// Locked: the audio callback, the one thread besides the main one, reports a stream that
// stops decoding, and test sinks are read while lines arrive.
#pragma once

#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Keeps every line; tests read it back.
class MemoryLogSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view text) override;
  std::vector<LogLine> Lines() const;
  std::vector<std::string> Errors() const;
  bool Contains(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

// The process-wide log, one of the engine's documented singletons: every
// component writes to it and the sinks decide where the lines go.
class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);

  template <typename... Args>
  static void Infof(fmt::format_string<Args...> f, Args&&... args) {
    Info(fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Error(fmt::format(f, std::forward<Args>(args)...));
  }

  // Outside text made safe to quote in a line: control bytes, DEL and bytes above ASCII become
  // \xNN, so a binary file or value cannot drive the terminal; longer text is cut at limit
  // bytes and ends in "...".
  static std::string Printable(std::string_view text, size_t limit = 60);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void ClearSinks();
  // Adds a sink that appends to the given file and returns it (for RemoveSink);
  // null when the file cannot be opened.
  static std::shared_ptr<LogSink> AddFileSink(const std::string& path);
  static void SetStderr(bool enabled);
  static int ErrorCount();
  static void ResetErrorCount();
};

}  // namespace engine
