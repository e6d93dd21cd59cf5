// Bytes that are no kind of file, for tests that feed garbage where content is expected:
// the same bytes for the same seed on every machine. Relies on nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace aerolune::test {

std::string NoiseBytes(std::size_t size, uint32_t seed);

}  // namespace aerolune::test
