// What the UI hands the renderer each frame: textured triangles in screen
// pixels, in drawing order (later above). Relies on glm and Texture.
#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Texture;
class RenderTexture;

struct UIVertex {
  glm::vec2 position;  // pixels, origin at the top left, y down
  glm::vec2 uv;        // texture coordinates, v = 0 at the top row
  glm::vec4 color;     // multiplied with the texture
};

struct UIDrawBatch {
  // At most one is set; with neither the triangles are plain colour.
  const Texture* texture = nullptr;
  const RenderTexture* renderTexture = nullptr;
  std::vector<UIVertex> vertices;  // three per triangle
};

struct UIDrawList {
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<UIDrawBatch> batches;
  void Clear() { batches.clear(); }
};

}  // namespace engine
