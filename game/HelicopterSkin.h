// HelicopterSkin: a body with its own colours and textures on the shared
// materials, and a coloured explosion at death.
// Relies on the renderer's materials and particle systems.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "game/SkinBehaviour.h"

namespace aerolune {

class HelicopterSkin : public SkinBehaviour {
 public:
  static constexpr int32_t MAT_BODY = 0;
  static constexpr int32_t MAT_WINDOW = 1;
  static constexpr int32_t MAT_LANDING = 2;
  static constexpr int32_t MAT_WINDSHIELD = 3;
  static constexpr int32_t MAT_BLADES = 4;

  engine::Color bodyColor = engine::Color::White();
  engine::Color windowColor = engine::Color::White();
  engine::Color landingColor = engine::Color::White();
  engine::Color bladeColor = engine::Color::White();
  engine::Color rotorColor = engine::Color::White();
  engine::Color deathColor = engine::Color::White();
  std::shared_ptr<engine::Texture> bodyTexture;
  std::shared_ptr<engine::Texture> bladeTexture;
  std::shared_ptr<engine::Texture> rotorTexture;

  void OnDeath(PlayerController& controller) override;

  static void Describe(engine::Fields<HelicopterSkin>& f);

  static constexpr const char* kExplosionPath = "Prefabs/FX/Explode 2";

 protected:
  void OnCreate() override;
};

}  // namespace aerolune
