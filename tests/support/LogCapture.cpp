// Captures the engine log for one test.
// Relies on engine::Log and its memory sink.
#include "tests/support/LogCapture.h"

namespace aerolune::test {

LogCapture::LogCapture() : sink_(std::make_shared<engine::MemoryLogSink>()) {
  engine::Log::SetStderr(false);
  engine::Log::AddSink(sink_);
}

LogCapture::~LogCapture() {
  engine::Log::RemoveSink(sink_);
  engine::Log::SetStderr(true);
}

}  // namespace aerolune::test
