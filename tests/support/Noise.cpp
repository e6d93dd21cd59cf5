// A linear congruential generator's top bytes: fast, and fixed by the seed alone.
#include "tests/support/Noise.h"

namespace aerolune::test {

std::string NoiseBytes(std::size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

}  // namespace aerolune::test
