// RawImage: shows a render texture (a camera's picture, such as a 3D preview
// in a menu) over the element's rectangle. Relies on Graphic; RenderTexture
// is only named here, the renderer defines it.
#pragma once

#include <glm/vec4.hpp>

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RenderTexture;

class RawImage : public Graphic {
 public:
  std::shared_ptr<RenderTexture> texture;
  // The part of the texture shown: x, y, width, height in 0..1, v = 0 at the top.
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  static void Describe(Fields<RawImage>& f);

  void Populate(UIMeshBuilder& out) override;
};

}  // namespace engine
