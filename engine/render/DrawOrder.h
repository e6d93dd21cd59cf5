// DrawOrder: the order a camera's draws go out in and which neighbours can go
// out together as one instanced draw. Opaque queues draw grouped by shader,
// material, mesh and submesh (fewer state changes, long runs of one mesh),
// then front to back; transparent queues strictly back to front. Pure, so the
// keys can be checked without a GPU. Relies on nothing but the standard library.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Shader;
class Material;
class Mesh;

struct DrawKey {
  int queue = 2000;
  float distance = 0.0f;  // along the camera's forward axis
  const Shader* shader = nullptr;
  const Material* material = nullptr;
  const Mesh* mesh = nullptr;  // null for draws that build their own geometry (particles)
  size_t subMesh = 0;
};

class DrawOrder {
 public:
  // Queues from here on are transparent: drawn back to front, never regrouped.
  static constexpr int kTransparentQueue = 2500;

  // Whether a draws before b.
  static bool Before(const DrawKey& a, const DrawKey& b);
  // Whether b, drawn right after a, can join a's instanced draw: same queue,
  // shader, material, mesh and submesh. Draws without a mesh never join.
  static bool SharesDraw(const DrawKey& a, const DrawKey& b);
  // The lengths of the runs of sorted keys that can each be one draw, in order,
  // into `runs` (cleared first, so a renderer can keep one list across frames);
  // they add up to keys.size().
  static void Runs(const std::vector<DrawKey>& keys, std::vector<size_t>& runs);
};

}  // namespace engine
