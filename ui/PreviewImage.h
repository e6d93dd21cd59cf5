// PreviewImage: hands the preview stage's render texture to the camera that
// films the stage or to the RawImage that shows it, so neither the scene nor a
// screen names the texture and a missing one is reported by the start-up check.
// A RawImage shows the middle of the picture cut to its own box's shape, so the
// preview is never stretched, whatever the screen's shape.
// Relies on GameManager's preview render texture, Camera, RawImage and RectTransform.
#pragma once

#include <glm/vec4.hpp>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"

namespace aerolune {

class PreviewImage : public engine::Behaviour {
 public:
  // How much closer than the preview camera's whole picture a RawImage shows it: the
  // menu's small box shows the helicopter near, the shop's large one the whole stage.
  float zoom = 1.0f;

  void Awake() override;
  void LateUpdate() override;

  // The uv rectangle (x, y, width, height) of the largest middle part of a picture of
  // that aspect (width / height) that has the box's aspect, narrowed by the zoom.
  static glm::vec4 FitUv(float boxAspect, float pictureAspect, float zoom = 1.0f);

  static void Describe(engine::Fields<PreviewImage>& f);
};

}  // namespace aerolune
