// Image: a sprite or plain colour over the element's rectangle; stretched,
// nine-sliced (corners kept, edges and middle stretched) or partly filled
// (bars, radial countdown rings). Relies on Graphic and Texture.
#pragma once

#include <glm/vec4.hpp>

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEnums.h"

namespace engine {

class Image : public Graphic {
 public:
  std::shared_ptr<Texture> sprite;     // null: plain colour
  ImageType type = ImageType::Simple;  // "imageType" in content JSON
  // Simple: keep the sprite's aspect, centred in the rectangle.
  bool preserveAspect = false;
  // Sliced: left, top, right, bottom borders in sprite pixels; one sprite pixel
  // is one canvas unit times borderScale. Borders shrink to fit a small rectangle.
  glm::vec4 border{0.0f};
  float borderScale = 1.0f;
  bool fillCenter = true;
  // Filled: how much shows, 0..1, and how it grows.
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  FillOrigin fillOrigin = FillOrigin::Top;

  static void Describe(Fields<Image>& f);

  void Populate(UIMeshBuilder& out) override;

 private:
  void Simple(UIMeshBuilder& out, const UIRect& r, glm::vec4 c);
  void Sliced(UIMeshBuilder& out, const UIRect& r, glm::vec4 c);
  void Filled(UIMeshBuilder& out, const UIRect& r, glm::vec4 c);
  void Radial(UIMeshBuilder& out, const UIRect& r, glm::vec4 c);
};

}  // namespace engine
