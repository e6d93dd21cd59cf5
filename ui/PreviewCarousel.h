// PreviewCarousel: the preview stage's keeper: turns the preview body's rotors
// every frame, shapes the backdrop for the main menu and the shop, and rocks
// the helicopter up and down while the main menu shows.
// Relies on GameManager's preview body, SkinBehaviour and UIManager's main menu.
#pragma once

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/SkinBehaviour.h"

namespace aerolune {

class PreviewCarousel : public engine::Behaviour {
 public:
  // The one carousel, for the screen manager; a second one removes itself.
  static inline engine::Ref<PreviewCarousel> instance;

  // Main menu: a rocking swing, the body level, the backdrop square.
  void MainOpened();
  // Shop: the swing stops, the body level and centred, the backdrop a band.
  void CustomizeOpened();

  engine::Transform* quad() const { return quad_.Get(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static void Describe(engine::Fields<PreviewCarousel>&) {}

  // One swing step: this much height, and the tilts as multiples of it.
  static constexpr float kRise = 0.0002f;
  static constexpr float kTiltSteep = 0.006f;
  static constexpr float kTiltGentle = 0.004f;
  static constexpr float kTiltFaint = 0.0004f;
  static constexpr float kTiltScale = 1.1f;
  static constexpr float kStepWait = 0.001f;

 private:
  engine::Routine Wiggle();

  engine::Ref<engine::Transform> quad_;
  engine::Ref<SkinBehaviour> skin_;
  // How far each swing step goes; the swing's pace is one step a frame.
  float modTime_ = 12.0f;
};

}  // namespace aerolune
