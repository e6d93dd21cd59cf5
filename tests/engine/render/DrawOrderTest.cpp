// The draw sort and which neighbours become one instanced draw: opaque draws
// nearest band first, grouped by shader, material, mesh and submesh within a band,
// then front to back; transparent ones strictly back to front; runs only of
// identical mesh and material; the distance to a box that opaque draws sort by.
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
// Two distances in one band, one two bands nearer, and two in the band between.
constexpr float kFar = DrawOrder::kBandDepth * 4.9f;
constexpr float kNear = DrawOrder::kBandDepth * 4.1f;
constexpr float kNearer = DrawOrder::kBandDepth * 2.5f;
constexpr float kOddFar = DrawOrder::kBandDepth * 3.9f;
constexpr float kOddNear = DrawOrder::kBandDepth * 3.1f;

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
      {"opaque, one band: shader before distance",
       {kOpaque, kFar, kShaderA, kMatA, kCube, 0},
       {kOpaque, kNear, kShaderB, kMatA, kCube, 0},
       kShaderA < kShaderB,
       false},
      {"opaque, one band: material before distance",
       {kOpaque, kFar, kShaderA, kMatA, kCube, 0},
       {kOpaque, kNear, kShaderA, kMatB, kCube, 0},
       kMatA < kMatB,
       false},
      {"opaque, one band: mesh before distance",
       {kOpaque, kFar, kShaderA, kMatA, kCube, 0},
       {kOpaque, kNear, kShaderA, kMatA, kRing, 0},
       kCube < kRing,
       false},
      {"opaque, one band: submesh before distance",
       {kOpaque, kFar, kShaderA, kMatA, kCube, 0},
       {kOpaque, kNear, kShaderA, kMatA, kCube, 1},
       true,
       false},
      {"opaque, the next band: shader the other way round",
       {kOpaque, kOddFar, kShaderA, kMatA, kCube, 0},
       {kOpaque, kOddNear, kShaderB, kMatA, kCube, 0},
       kShaderB < kShaderA,
       false},
      {"opaque, the next band: material the other way round",
       {kOpaque, kOddFar, kShaderA, kMatA, kCube, 0},
       {kOpaque, kOddNear, kShaderA, kMatB, kCube, 0},
       kMatB < kMatA,
       false},
      {"opaque: a nearer band first, whatever the shader",
       {kOpaque, kNearer, std::max(kShaderA, kShaderB), kMatA, kCube, 0},
       {kOpaque, kNear, std::min(kShaderA, kShaderB), kMatA, kCube, 0},
       true,
       false},
      {"opaque: a nearer band first, whatever the material and mesh",
       {kOpaque, kNearer, kShaderA, std::max(kMatA, kMatB), std::max(kCube, kRing), 0},
       {kOpaque, kFar, kShaderA, std::min(kMatA, kMatB), std::min(kCube, kRing), 0},
       true,
       false},
      {"opaque: same draw, nearer first, in one band or across bands",
       {kOpaque, kNear, kShaderA, kMatA, kCube, 0},
       {kOpaque, kFar, kShaderA, kMatA, kCube, 0},
       true,
       true},
      {"opaque: same draw two bands apart still joins when next to each other",
       {kOpaque, kNearer, kShaderA, kMatA, kCube, 0},
       {kOpaque, kFar, kShaderA, kMatA, kCube, 0},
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

TEST(DrawOrderTest, SortedCorridorGoesOutNearestBandFirstAndJoinsStatesAcrossBands) {
  // Cubes of two materials and rings interleaved by distance, as a corridor gives
  // them, four to a band over three bands, listed farthest first; plus two
  // transparent cubes with a ring between them.
  std::vector<DrawKey> keys;
  for (int i = 11; i >= 0; --i) {
    const bool ring = i % 4 == 3;
    const float distance = DrawOrder::kBandDepth * (static_cast<float>(i) + 0.5f) / 4.0f;
    keys.push_back({kOpaque, distance, kShaderA, ring ? kMatB : (i % 2 ? kMatA : kMatB),
                    ring ? kRing : kCube, 0});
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
  // Opaque: three states (cubes of A, cubes of B, rings of B) in each of three
  // bands, the middle band's the other way round, so each band's last state
  // joins the next band's first: seven runs. Then three transparent draws that
  // may not merge across the ring between them.
  ASSERT_EQ(runs.size(), 10u);
  auto band = [](const DrawKey& k) { return static_cast<int>(k.distance / DrawOrder::kBandDepth); };
  int blocks = 0;
  for (size_t i = 0; i < 12; ++i) {
    if (i == 0 || !DrawOrder::SharesDraw(keys[i - 1], keys[i]) ||
        band(keys[i - 1]) != band(keys[i]))
      ++blocks;
    if (i > 0) {
      EXPECT_LE(band(keys[i - 1]), band(keys[i])) << "nearest band first";
    }
  }
  EXPECT_EQ(blocks, 9) << "one block of each state in each band";
  size_t first = 0;
  for (size_t r = 0; r < 7; ++r) {
    for (size_t i = first + 1; i < first + runs[r]; ++i) {
      EXPECT_LE(keys[i - 1].distance, keys[i].distance) << "front to back within a run";
    }
    first += runs[r];
  }
  EXPECT_EQ(first, 12u);
  EXPECT_EQ(runs[7] + runs[8] + runs[9], 3u);
  EXPECT_EQ(keys[first].distance, 5.0f);
  EXPECT_EQ(keys[first + 1].mesh, kRing);
  EXPECT_EQ(keys[first + 2].distance, 3.0f);
  DrawOrder::Runs({}, runs);
  EXPECT_TRUE(runs.empty());
}

TEST(DrawOrderTest, DistanceToBoxIsToItsNearestPoint) {
  struct Case {
    const char* name;
    glm::vec3 eye, centre, halfSize;
    float distance;
  };
  const std::vector<Case> cases = {
      {"eye inside", {0.5f, 0.0f, 0.0f}, {0, 0, 0}, {1, 1, 1}, 0.0f},
      {"eye on a face", {1.0f, 0.0f, 0.0f}, {0, 0, 0}, {1, 1, 1}, 0.0f},
      {"square on to a face", {0, 0, -11}, {0, 0, 0}, {1, 1, 1}, 10.0f},
      // A wall 30 high seen from beside its lower end: as near as that end, not its middle.
      {"beside the end of a tall wall", {0, 0, -3}, {0, 16, 0}, {0.5f, 15, 2}, 1.4142135f},
      {"off a corner", {4, 5, -1}, {0, 0, 0}, {1, 1, 1}, 5.0f},
      {"a point box", {3, 4, 0}, {0, 0, 0}, {0, 0, 0}, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(DrawOrder::DistanceToBox(c.eye, c.centre, c.halfSize), c.distance, 1e-5f);
  }
}

}  // namespace
}  // namespace engine
