// The draw sort and which neighbours become one instanced draw: opaque draws
// grouped by shader, material, mesh and submesh then front to back, transparent
// ones strictly back to front, and runs only of identical mesh and material.
// Relies on DrawOrder alone (no GPU); the pointers are only compared, never read.
#include "engine/render/DrawOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

// Distinct addresses to stand for assets.
const int kAssets[6] = {};
const Shader* const kShaderA = reinterpret_cast<const Shader*>(&kAssets[0]);
const Shader* const kShaderB = reinterpret_cast<const Shader*>(&kAssets[1]);
const Material* const kMatA = reinterpret_cast<const Material*>(&kAssets[2]);
const Material* const kMatB = reinterpret_cast<const Material*>(&kAssets[3]);
const Mesh* const kCube = reinterpret_cast<const Mesh*>(&kAssets[4]);
const Mesh* const kRing = reinterpret_cast<const Mesh*>(&kAssets[5]);

constexpr int kOpaque = 2000;
constexpr int kTransparent = DrawOrder::kTransparentQueue;

TEST(DrawOrderTest, BeforeAndSharesDrawForPairsOfKeys) {
  struct Case {
    const char* name;
    DrawKey a, b;
    bool before;  // a before b
    bool shares;  // b right after a joins a's draw
  };
  const std::vector<Case> cases = {
      {"lower queue first, whatever the distance",
       {kOpaque, 50, kShaderB, kMatB, kCube, 0},
       {kTransparent, 1, kShaderA, kMatA, kCube, 0},
       true,
       false},
      {"opaque: shader before distance",
       {kOpaque, 9, kShaderA, kMatA, kCube, 0},
       {kOpaque, 1, kShaderB, kMatA, kCube, 0},
       kShaderA < kShaderB,
       false},
      {"opaque: material before distance",
       {kOpaque, 9, kShaderA, kMatA, kCube, 0},
       {kOpaque, 1, kShaderA, kMatB, kCube, 0},
       kMatA < kMatB,
       false},
      {"opaque: mesh before distance",
       {kOpaque, 9, kShaderA, kMatA, kCube, 0},
       {kOpaque, 1, kShaderA, kMatA, kRing, 0},
       kCube < kRing,
       false},
      {"opaque: submesh before distance",
       {kOpaque, 9, kShaderA, kMatA, kCube, 0},
       {kOpaque, 1, kShaderA, kMatA, kCube, 1},
       true,
       false},
      {"opaque: same draw, nearer first",
       {kOpaque, 1, kShaderA, kMatA, kCube, 0},
       {kOpaque, 9, kShaderA, kMatA, kCube, 0},
       true,
       true},
      {"transparent: farther first, whatever the material",
       {kTransparent, 9, kShaderB, kMatB, kRing, 0},
       {kTransparent, 1, kShaderA, kMatA, kCube, 0},
       true,
       false},
      {"transparent: same draw joins in back-to-front order",
       {kTransparent, 9, kShaderA, kMatA, kCube, 0},
       {kTransparent, 1, kShaderA, kMatA, kCube, 0},
       true,
       true},
      {"same material in different queues never joins",
       {kOpaque, 1, kShaderA, kMatA, kCube, 0},
       {kOpaque + 1, 1, kShaderA, kMatA, kCube, 0},
       true,
       false},
      {"draws without a mesh (particles) never join",
       {kTransparent, 9, kShaderA, kMatA, nullptr, 0},
       {kTransparent, 1, kShaderA, kMatA, nullptr, 0},
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DrawOrder::Before(c.a, c.b), c.before);
    EXPECT_FALSE(DrawOrder::Before(c.b, c.a) && c.before) << "the order is strict";
    EXPECT_EQ(DrawOrder::SharesDraw(c.a, c.b), c.shares);
  }
}

TEST(DrawOrderTest, SortedCorridorMakesOneRunPerMeshAndMaterialAndKeepsTransparentOrder) {
  // Cubes of two materials and rings interleaved by distance, as a corridor gives
  // them, plus two transparent cubes with a ring between them.
  std::vector<DrawKey> keys;
  for (int i = 0; i < 12; ++i) {
    const bool ring = i % 4 == 3;
    keys.push_back({kOpaque, static_cast<float>(12 - i), kShaderA,
                    ring ? kMatB : (i % 2 ? kMatA : kMatB), ring ? kRing : kCube, 0});
  }
  keys.push_back({kTransparent, 5, kShaderA, kMatA, kCube, 0});
  keys.push_back({kTransparent, 4, kShaderA, kMatA, kRing, 0});
  keys.push_back({kTransparent, 3, kShaderA, kMatA, kCube, 0});
  std::sort(keys.begin(), keys.end(), DrawOrder::Before);

  std::vector<size_t> runs{99};  // whatever a renderer's list held from the last frame
  DrawOrder::Runs(keys, runs);
  size_t total = 0;
  for (size_t n : runs) total += n;
  EXPECT_EQ(total, keys.size());
  // Opaque: cubes of A, cubes of B, rings of B (in pointer order); then three
  // transparent draws that may not merge across the ring between them.
  ASSERT_EQ(runs.size(), 6u);
  size_t first = 0;
  for (size_t r = 0; r < 3; ++r) {
    for (size_t i = first + 1; i < first + runs[r]; ++i)
      EXPECT_LE(keys[i - 1].distance, keys[i].distance) << "front to back within a run";
    first += runs[r];
  }
  EXPECT_EQ(runs[3] + runs[4] + runs[5], 3u);
  EXPECT_EQ(keys[first].distance, 5.0f);
  EXPECT_EQ(keys[first + 1].mesh, kRing);
  EXPECT_EQ(keys[first + 2].distance, 3.0f);
  DrawOrder::Runs({}, runs);
  EXPECT_TRUE(runs.empty());
}

}  // namespace
}  // namespace engine
