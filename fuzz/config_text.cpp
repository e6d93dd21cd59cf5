// Fuzz target: a configuration server's answer, read into the configuration text and applied.
// Relies on RemoteConfig. Checks that the text of an answer is stable when served again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  aerolune::RemoteConfig applied;
  applied.Apply(input);  // a stored text is applied as it stands, whatever it holds

  const auto text = aerolune::RemoteConfig::TextFromBody(input);
  if (!text) return 0;
  applied.Apply(*text);
  // The stored text, served again as the compact answer, must read back to itself.
  const auto again = aerolune::RemoteConfig::TextFromBody("{\"params\":{" + *text + "}}");
  if (!again || *again != *text) __builtin_trap();
  return 0;
}
