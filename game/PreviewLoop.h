// PreviewLoop: keeps the preview stage flying along +x at the game's opening
// speed so its trail streams out behind, and brings it back before it gets far,
// pausing the trail over the jump. Relies on GameManager (speed curve, preview
// trail) and TrailBehaviour.
#pragma once

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/TrailBehaviour.h"

namespace aerolune {

class PreviewLoop : public engine::Behaviour {
 public:
  static constexpr float kWrapX = 300.0f;
  static constexpr float kHomeZ = -300.0f;
  // Speeds are per normalised frame (a thirtieth of a second).
  static constexpr float kFramesPerSecond = 30.0f;

  float speed = 0.0f;

  void Start() override;
  void Update() override;

  static void Describe(engine::Fields<PreviewLoop>& f);

 private:
  engine::Ref<TrailBehaviour> trail;
};

}  // namespace aerolune
