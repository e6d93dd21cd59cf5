// ScrollTexture: slides its renderer's main texture at a constant rate (water,
// conveyor belts, drifting clouds). Relies on MeshRenderer's own material copy.
#pragma once

#include <glm/vec2.hpp>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Material;
}

namespace aerolune {

class ScrollTexture : public engine::Behaviour {
 public:
  // Texture offset units per second.
  glm::vec2 scrolling{0.0f};
  // The renderer's own copy, so other users of the asset keep still; null without a renderer.
  engine::Material* mat = nullptr;

  void Awake() override;
  void Update() override;

  static void Describe(engine::Fields<ScrollTexture>& f);
};

}  // namespace aerolune
