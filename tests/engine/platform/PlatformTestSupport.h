// Small RAII helpers for platform tests: temporary folders, environment, time zone, log capture.
// Relies on POSIX setenv/tzset and mkdtemp; everything is restored on destruction.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace engine::testing {

// Gives a test its own surroundings and puts the old ones back. Each class changes something in
// its constructor (a new folder, an environment variable, the time zone, a log sink) and undoes it
// in its destructor, so the scope of the object is the scope of the change. Copying is deleted
// because a copy would undo the same change twice. The free functions read and write whole files
// as raw bytes.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "aerolune-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the
    // final name only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the function returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Sets (or, with nullopt, unsets) one environment variable for the object's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    // The old value is copied before Apply, since setenv may invalidate the pointer from getenv.
    // An unset variable leaves old_ empty, and the destructor then unsets it again.
    if (const char* old = getenv(name_.c_str())) old_ = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value)
      setenv(name_.c_str(), value->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

  std::string name_;
  std::optional<std::string> old_;
};

inline bool HasZone(const std::string& zone) {
  return std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / zone);
}

// Switches the process time zone; tests call GTEST_SKIP when HasZone is false.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& zone) : env_(std::in_place, "TZ", zone) { tzset(); }
  ~ScopedTimeZone() {
    // TZ must be restored before tzset reads it. Left to the member's own destruction, that would
    // happen after this body, and the process would keep the test's zone; hence the optional.
    env_.reset();
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<ScopedEnv> env_;
};

// Collects every log line written while it lives.
class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<MemoryLogSink>()) { Log::AddSink(sink_); }
  ~LogCapture() { Log::RemoveSink(sink_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  MemoryLogSink& Sink() { return *sink_; }
  std::vector<std::string> Errors() const { return sink_->Errors(); }
  bool ErrorContains(const std::string& fragment) const {
    for (const auto& e : sink_->Errors())
      if (e.find(fragment) != std::string::npos) return true;
    return false;
  }

 private:
  std::shared_ptr<MemoryLogSink> sink_;
};

}  // namespace engine::testing
