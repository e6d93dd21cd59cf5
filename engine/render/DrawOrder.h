// DrawOrder: the order a camera's draws go out in and which neighbours can go
// out together as one instanced draw. Opaque queues draw nearest first, in bands
// of distance, so nearer surfaces fill the depth buffer before farther ones are
// shaded (a software rasteriser then skips hidden pixels); within a band they are
// grouped by shader, material, mesh and submesh (fewer state changes, runs of one
// mesh), every other band in the reverse order so a state that ends one band can
// run on into the next. Transparent queues draw strictly back to front. Pure, so
// the keys can be checked without a GPU. Relies on glm and the standard library.
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace engine {

class Shader;
class Material;
class Mesh;

struct DrawKey {
  int queue = 2000;
  // Opaque queues: from the eye to the nearest point of the draw's box
  // (DrawOrder::DistanceToBox), so a long wall counts as near as its nearest end.
  // Transparent queues: along the camera's forward axis.
  float distance = 0.0f;
  const Shader* shader = nullptr;
  const Material* material = nullptr;
  const Mesh* mesh = nullptr;  // null for draws that build their own geometry (particles)
  size_t subMesh = 0;
};

class DrawOrder {
 public:
  // Queues from here on are transparent: drawn back to front, never regrouped.
  static constexpr int kTransparentQueue = 2500;
  // Opaque draws whose distances fall in one band of this depth (world units)
  // are grouped by state; a nearer band goes out first whatever its state.
  // Finer bands hide more, coarser ones make longer instanced runs.
  static constexpr float kBandDepth = 0.5f;

  // Whether a draws before b.
  static bool Before(const DrawKey& a, const DrawKey& b);
  // Whether b, drawn right after a, can join a's instanced draw: same queue,
  // shader, material, mesh and submesh. Draws without a mesh never join.
  static bool SharesDraw(const DrawKey& a, const DrawKey& b);
  // The lengths of the runs of sorted keys that can each be one draw, in order,
  // into `runs` (cleared first, so a renderer can keep one list across frames);
  // they add up to keys.size().
  static void Runs(const std::vector<DrawKey>& keys, std::vector<size_t>& runs);
  // From `eye` to the nearest point of the box with this centre and half size
  // along the world axes; 0 when the eye is inside it.
  static float DistanceToBox(glm::vec3 eye, glm::vec3 centre, glm::vec3 halfSize);
};

}  // namespace engine
