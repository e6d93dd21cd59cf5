// Batching of UI triangles by texture.
// Relies on UIDrawList's batch layout.
#include "engine/ui/UIMeshBuilder.h"

namespace engine {

// Turns triangles and quads into batches that each use one pair of textures. SetTexture only
// remembers the pair; Current compares it with the last batch when a triangle arrives, so a
// texture set but never drawn with leaves no empty batch. Earlier batches are not reopened, which
// keeps the drawing order: textures A, B, A give three batches.
void UIMeshBuilder::SetTexture(const Texture* texture, const RenderTexture* renderTexture) {
  texture_ = texture;
  renderTexture_ = renderTexture;
}

UIDrawBatch& UIMeshBuilder::Current() {
  auto& batches = list_.batches;
  if (batches.empty() || batches.back().texture != texture_ ||
      batches.back().renderTexture != renderTexture_) {
    UIDrawBatch batch;
    batch.texture = texture_;
    batch.renderTexture = renderTexture_;
    batches.push_back(std::move(batch));
  }
  return batches.back();
}

void UIMeshBuilder::AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
  auto& v = Current().vertices;
  v.push_back(a);
  v.push_back(b);
  v.push_back(c);
}

void UIMeshBuilder::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                            glm::vec4 color) {
  const UIVertex tl{min, uvMin, color};
  const UIVertex tr{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
  const UIVertex br{max, uvMax, color};
  const UIVertex bl{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
  // The two triangles share the diagonal from tl to br and wind the same way.
  AddTriangle(tl, tr, br);
  AddTriangle(tl, br, bl);
}

}  // namespace engine
