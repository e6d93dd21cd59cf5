// The draw sort and the grouping of neighbours into instanced draws.
// Relies on DrawKey and glm alone.
#include "engine/render/DrawOrder.h"

#include <cmath>

namespace engine {

namespace {

float Band(float distance) {
  return std::floor(distance / DrawOrder::kBandDepth);
}

}  // namespace

bool DrawOrder::Before(const DrawKey& a, const DrawKey& b) {
  if (a.queue != b.queue) return a.queue < b.queue;
  if (a.queue >= kTransparentQueue) return a.distance > b.distance;
  const float bandA = Band(a.distance), bandB = Band(b.distance);
  if (bandA != bandB) return bandA < bandB;
  // Every other band lists its states backwards, so the last state of one band
  // meets the same state at the start of the next and the two join one draw.
  const bool backwards = std::fmod(bandA, 2.0f) != 0.0f;
  const auto before = [backwards](auto x, auto y) { return backwards ? y < x : x < y; };
  if (a.shader != b.shader) return before(a.shader, b.shader);
  if (a.material != b.material) return before(a.material, b.material);
  if (a.mesh != b.mesh) return before(a.mesh, b.mesh);
  if (a.subMesh != b.subMesh) return before(a.subMesh, b.subMesh);
  return a.distance < b.distance;
}

bool DrawOrder::SharesDraw(const DrawKey& a, const DrawKey& b) {
  return a.mesh && a.mesh == b.mesh && a.subMesh == b.subMesh && a.queue == b.queue &&
         a.shader == b.shader && a.material == b.material;
}

void DrawOrder::Runs(const std::vector<DrawKey>& keys, std::vector<size_t>& runs) {
  runs.clear();
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0 && SharesDraw(keys[i - 1], keys[i]))
      ++runs.back();
    else
      runs.push_back(1);
  }
}

float DrawOrder::DistanceToBox(glm::vec3 eye, glm::vec3 centre, glm::vec3 halfSize) {
  return glm::length(glm::max(glm::abs(eye - centre) - halfSize, glm::vec3(0.0f)));
}

}  // namespace engine
