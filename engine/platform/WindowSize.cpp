// Parsing of WxH window sizes. Relies on from_chars and fmt for the message.
#include "engine/platform/WindowSize.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

namespace engine {

namespace {
// Digits only: from_chars alone would take a sign.
std::optional<int> Side(std::string_view digits) {
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  for (const char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}
}  // namespace

WindowSize WindowSize::Parse(std::string_view text) {
  WindowSize out;
  const size_t x = text.find('x');
  const auto w = x == std::string_view::npos ? std::nullopt : Side(text.substr(0, x));
  const auto h = x == std::string_view::npos ? std::nullopt : Side(text.substr(x + 1));
  if (!w || !h) {
    out.error = fmt::format("expects WxH such as 1280x720, got '{}'", text);
    return out;
  }
  if (*w < kMinSide || *h < kMinSide || *w > kMaxSide || *h > kMaxSide) {
    out.error = fmt::format("each side must be at least {} and at most {} pixels, got '{}'",
                            kMinSide, kMaxSide, text);
    return out;
  }
  out.width = *w;
  out.height = *h;
  return out;
}

}  // namespace engine
