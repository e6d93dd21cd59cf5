// GlowArea: the part of a camera's picture the bloom can light, so its passes skip the rest.
// Only a surface whose material sets "_Glow" above zero marks the picture's alpha as glowing
// (opaque shaders write 1 - _Glow; blended ones keep an alpha of 1 at 1), besides a clear
// colour bright enough to pass the threshold, so outside their screen boxes, widened by the
// reach of the level chain, the glow is exactly zero. One case it does not bound: a clear
// colour with alpha below 1 (the game's is a sixth) showing through under a blended draw
// that lifts it past the threshold. The game's backdrop covers the whole view, so its
// clear colour never shows.
// Relies on the scene's mesh renderers and the camera's matrices.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Camera;
}  // namespace engine

namespace aerolune {

// Pixels [min, max) of a picture, counted from its bottom left as GL counts them.
struct PixelBox {
  glm::ivec2 min{0};
  glm::ivec2 max{0};

  bool empty() const { return max.x <= min.x || max.y <= min.y; }
  // The same area in a picture `scale` times the size (per axis), rounded outwards.
  PixelBox Scaled(glm::vec2 scale) const;
  // `pixels` wider on every side.
  PixelBox Grown(int pixels) const;
  // Cut to a picture of that size.
  PixelBox Within(glm::ivec2 size) const;
  // The smallest box holding both; an empty box adds nothing.
  PixelBox Joined(const PixelBox& other) const;
  // As a viewport: x, y, width, height.
  glm::ivec4 AsRect() const { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  bool operator==(const PixelBox&) const = default;
};

// Where the camera's glowing surfaces fall in its picture of that size, for a bloom with that
// threshold: empty when none is in view, the whole picture when that cannot be bounded (a
// glowing box reaching from behind the camera to in front of it, no clear, or a clear colour
// that glows itself).
PixelBox GlowArea(const engine::Camera& camera, glm::ivec2 pictureSize, float threshold);

}  // namespace aerolune
