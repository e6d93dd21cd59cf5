// ApplyImageEffect: runs a camera's picture through every pass of one material.
// Relies on Graphics::Blit; without a material the picture is left as it is.
#pragma once

#include <memory>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

namespace aerolune {

class ApplyImageEffect : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Material> effectMaterial;

  void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dst) override;

  static void Describe(engine::Fields<ApplyImageEffect>& f);
};

}  // namespace aerolune
