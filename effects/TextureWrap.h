// TextureWrap: the background strip. It travels with the camera (across and up
// and down), slides its
// texture with the game's speed while a helicopter flies, and takes the stage
// colour from the game manager. One shared instance; a second one removes its object.
// Relies on GameManager (speed, helicopter), the main camera and MeshRenderer.
#pragma once

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Color.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

namespace aerolune {

class TextureWrap : public engine::Behaviour {
 public:
  // The strip the game manager tints; one of the game's documented singletons.
  static inline engine::Ref<TextureWrap> instance;

  // Texture offset units per unit of game speed per second.
  float speed = 0.2f;
  engine::Ref<engine::Camera> mainCamera;
  // The renderer's own copy (owned by the renderer); null without a renderer.
  engine::Material* material = nullptr;
  // The strip's x distance from the camera when it was made.
  float xOffset = 0.0f;
  // And its height above the camera.
  float yOffset = 0.0f;

  // Sets the strip's "_Color".
  void ChangeColour(const engine::Color& colour);
  void ChangeColour(float r, float g, float b, float a) { ChangeColour(engine::Color(r, g, b, a)); }

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  static void Describe(engine::Fields<TextureWrap>& f);

 private:
  void FindCamera();
  // The game manager's colour cycle reaches the strip through this; it ends with the strip.
  engine::ScopedConnection stageColour_;
};

}  // namespace aerolune
