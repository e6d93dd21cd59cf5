// Captures the engine log for one test: lines go to memory instead of stderr.
// Relies on engine::Log and its memory sink.
#pragma once

#include <memory>

#include "engine/platform/Log.h"

namespace aerolune::test {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  engine::MemoryLogSink& sink() { return *sink_; }
  bool Contains(std::string_view fragment) const { return sink_->Contains(fragment); }
  std::vector<std::string> Errors() const { return sink_->Errors(); }

 private:
  std::shared_ptr<engine::MemoryLogSink> sink_;
};

}  // namespace aerolune::test
