// UIMeshBuilder: appends a graphic's triangles to the frame's draw list,
// joining consecutive triangles that share a texture into one batch.
// Relies on UIDrawList.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/UIDrawList.h"

namespace engine {

class UIMeshBuilder {
 public:
  explicit UIMeshBuilder(UIDrawList& list) : list_(list) {}

  // What the following triangles sample; neither means plain colour.
  void SetTexture(const Texture* texture, const RenderTexture* renderTexture = nullptr);
  void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c);
  // An axis-aligned quad from min to max (pixels) with uvs from uvMin to uvMax.
  void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);

  UIDrawList& list() { return list_; }

 private:
  UIDrawBatch& Current();
  UIDrawList& list_;
  const Texture* texture_ = nullptr;
  const RenderTexture* renderTexture_ = nullptr;
};

}  // namespace engine
