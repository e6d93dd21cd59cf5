// Fuzz target: date stamps read from preference text. Relies on DateStamp.
// Checks that a readable local stamp written again from its instant reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/Log.h"
#include "rules/DateStamp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::ClearSinks(), true);  // unreadable text is logged
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)aerolune::DateStamp::Read(text);
  const auto decoded = aerolune::DateStamp::Decode(text);
  if (!decoded || decoded->kind != aerolune::DateStamp::Kind::Local) return 0;
  const auto again =
      aerolune::DateStamp::Decode(aerolune::DateStamp::EncodeLocalTicks(decoded->utcTicks));
  if (!again || again->utcTicks != decoded->utcTicks || again->kind != decoded->kind)
    __builtin_trap();
  return 0;
}
