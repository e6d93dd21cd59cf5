// TextureWrap: registration, following the camera, scrolling and tinting.
// Relies on GameManager::instance and its playerController, Camera::main and Time.
#include "effects/TextureWrap.h"

#include "engine/content/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"

namespace aerolune {

void TextureWrap::Awake() {
  if (instance && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  // The game manager is created first, so it is there to hear from; its Start sets the first
  // colour after every Awake.
  if (GameManager* gm = GameManager::instance.Get())
    stageColour_ = gm->stageColourChanged.Connect(
        [this](const engine::Color& colour) { ChangeColour(colour); });
  FindCamera();
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
    material = &renderer->material();
    // Repeats along the strip only: above and below it ends in its edge colour, so
    // a tall view (an upright phone) sees sky and ground rather than a second landscape.
    if (auto texture = material->mainTexture()) texture->wrap = engine::TextureWrap::RepeatAcross;
  }
}

void TextureWrap::FindCamera() {
  mainCamera = engine::Camera::main(scene());
  if (!mainCamera) return;
  xOffset = transform().position().x - mainCamera->transform().position().x;
  yOffset = transform().position().y - mainCamera->transform().position().y;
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
  GameManager* gm = GameManager::instance.Get();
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
    // The corridor wanders up and down over a run; the landscape is far away, so
    // it keeps its height on screen instead of being left behind.
    p.y = mainCamera->transform().position().y + yOffset;
    transform().SetPosition(p);
  }
}

void TextureWrap::Describe(engine::Fields<TextureWrap>& f) {
  f.value("speed", &TextureWrap::speed);
}

}  // namespace aerolune
