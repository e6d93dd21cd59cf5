// Routine frame memory: blocks handed out at the same time, of sizes on either side of
// the small block and of the class steps, each hold their whole size without touching
// another, also when they come back from the free lists. Relies on RoutineFrames only.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/RoutineFrames.h"

namespace {

using engine::RoutineFrames;

TEST(RoutineFrames, BlocksOutAtOnceHoldTheirWholeSizeApartAlsoWhenReused) {
  const std::vector<std::size_t> sizes{1, 64, 200, 256, 257, 320, 321, 4096, 4097, 9000};
  constexpr int kEach = 20;  // past the small blocks made in advance
  struct Out {
    void* block;
    std::size_t size;
    unsigned char mark;
  };
  for (int round = 0; round < 2; ++round) {
    std::vector<Out> out;
    for (std::size_t size : sizes)
      for (int i = 0; i < kEach; ++i) {
        const auto mark = static_cast<unsigned char>(out.size() % 251 + 1);
        void* block = RoutineFrames::Allocate(size);
        std::memset(block, mark, size);
        out.push_back({block, size, mark});
      }
    for (const Out& o : out) {
      const auto* bytes = static_cast<const unsigned char*>(o.block);
      std::size_t intact = 0;
      while (intact < o.size && bytes[intact] == o.mark) ++intact;
      EXPECT_EQ(intact, o.size) << "round " << round << ", a block of " << o.size << " bytes";
    }
    for (const Out& o : out) RoutineFrames::Release(o.block, o.size);
  }
}

}  // namespace
