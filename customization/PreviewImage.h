// PreviewImage: hands the preview stage's render texture to the camera that
// films the stage or to the RawImage that shows it, so neither the scene nor a
// screen names the texture and a missing one is reported by the start-up check.
// Relies on GameManager's preview render texture, Camera and RawImage.
#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace aerolune {

class PreviewImage : public engine::Behaviour {
 public:
  void Awake() override;

  static void Describe(engine::Fields<PreviewImage>&) {}
};

}  // namespace aerolune
