// TextureWrap: registration, following the camera, scrolling and tinting.
// Relies on GameManager::instance and its playerController, Camera::main and Time.
#include "effects/TextureWrap.h"

#include "effects/RepeatingTexture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"

namespace aerolune {

void TextureWrap::Awake() {
  if (instance && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  FindCamera();
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
    material = &renderer->material();
    MakeMainTextureRepeat(*material);
  }
}

void TextureWrap::FindCamera() {
  mainCamera = engine::Camera::main(scene());
  if (mainCamera) xOffset = transform().position().x - mainCamera->transform().position().x;
}

void TextureWrap::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void TextureWrap::ChangeColour(const engine::Color& colour) {
  if (material) material->SetColor(colour);
}

// After Update, so the strip sits where the camera was moved to this frame.
void TextureWrap::LateUpdate() {
  if (instance != this) return;
  GameManager* gm = GameManager::instance;
  if (!gm || !gm->playerController) return;
  // A strip made before the camera finds it once play begins.
  if (!mainCamera) FindCamera();
  if (material) {
    const float s = gm->GetSpeed(gm->playerController->transform().position().x);
    glm::vec2 offset = material->mainTextureOffset();
    offset.x -= s * engine::Time::deltaTime() * speed;
    material->SetMainTextureOffset(offset);
  }
  if (mainCamera) {
    glm::vec3 p = transform().position();
    p.x = mainCamera->transform().position().x + xOffset;
    transform().SetPosition(p);
  }
}

}  // namespace aerolune
