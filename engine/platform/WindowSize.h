// The one rule for a window size written as WxH, shared by the command line and a
// recording's "window" line, so that any size one accepts the other replays.
// Relies only on the standard library.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct WindowSize {
  // A side below this leaves the UI and the bloom's smallest level nothing to draw into; one
  // above it costs gigabytes of render targets, or more than the GL can hold.
  static constexpr int kMinSide = 16;
  static constexpr int kMaxSide = 8192;

  int width = 0;
  int height = 0;
  std::string error;  // empty when the text was a good size; else why not, quoting it
  bool ok() const { return error.empty(); }

  // "1280x720": two whole numbers of decimal digits from kMinSide to kMaxSide.
  static WindowSize Parse(std::string_view text);
};

}  // namespace engine
