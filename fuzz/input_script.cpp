// Fuzz target: input scripts and recordings. Relies on InputScript.
// Checks that what parses is written back as lines that parse to the same header and events.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"
#include "engine/platform/Log.h"

namespace {

bool Same(const engine::ScriptEvent& a, const engine::ScriptEvent& b) {
  auto bits = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  return a.frame == b.frame && a.action == b.action && bits(a.position, b.position) &&
         a.key == b.key && a.path == b.path && bits(a.devicePosition, b.devicePosition) &&
         a.source == b.source && a.button == b.button && bits(a.seconds, b.seconds) &&
         a.text == b.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::ClearSinks(), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::InputScript first;
  try {
    first = engine::InputScript::Parse(text, "fuzz.txt");
  } catch (const std::runtime_error&) {
    return 0;
  }
  std::string again = engine::InputScript::Format(first.header());
  for (const engine::ScriptEvent& e : first.events())
    again += engine::InputScript::Format(e) + "\n";
  // A recording cut short keeps its whole frames; closed here, it must keep all of them.
  if (first.cutShort()) again += std::to_string(first.wholeFrames()) + " end -\n";
  engine::InputScript second;
  try {
    second = engine::InputScript::Parse(again, "again.txt");
  } catch (const std::runtime_error&) {
    __builtin_trap();  // the formatter wrote a line its own parser refuses
  }
  if (engine::InputScript::Format(second.header()) != engine::InputScript::Format(first.header()))
    __builtin_trap();
  const size_t added = first.cutShort() ? 1 : 0;
  if (second.events().size() != first.events().size() + added || second.cutShort())
    __builtin_trap();
  for (size_t i = 0; i < first.events().size(); ++i)
    if (!Same(first.events()[i], second.events()[i])) __builtin_trap();
  return 0;
}
