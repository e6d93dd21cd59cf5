// PreviewCarousel: rotor spin, backdrop shapes and the main menu's swing.
// Relies on GameManager (previewCopter), SkinBehaviour and UIManager (main menu visibility).
#include "ui/PreviewCarousel.h"

#include "engine/content/Fields.h"

#include "engine/core/Scene.h"
#include "game/GameManager.h"
#include "ui/MainMenuController.h"
#include "ui/UIManager.h"

namespace aerolune {

namespace {

engine::Transform* PreviewBody() {
  GameManager* gm = GameManager::instance.Get();
  return gm ? gm->previewCopter.Get() : nullptr;
}

bool MainMenuShown() {
  GameManager* gm = GameManager::instance.Get();
  UIManager* ui = gm ? engine::RefCast<UIManager>(gm->uiManager).Get() : nullptr;
  MainMenuController* menu = ui ? ui->main() : nullptr;
  return menu && menu->Visibility();
}

}  // namespace

void PreviewCarousel::Awake() {
  if (instance && instance != this) {
    scene().Destroy(*this);
    return;
  }
  instance = this;
  if (engine::Transform* parent = transform().parent()) quad_ = parent->Find("Quad");
}

void PreviewCarousel::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void PreviewCarousel::Update() {
  if (skin_) {
    skin_->OnUpdate();
    return;
  }
  // A replaced body is picked up here and spins from the next frame.
  if (engine::Transform* body = PreviewBody())
    skin_ = body->gameObject().GetComponent<SkinBehaviour>();
}

void PreviewCarousel::CustomizeOpened() {
  StopAllRoutines();
  if (engine::Transform* body = PreviewBody()) {
    body->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    body->SetLocalPosition({0.0f, 0.0f, 0.0f});
  }
  if (quad_) quad_->SetLocalScale({10.0f, 2.5f, 1.0f});
}

void PreviewCarousel::MainOpened() {
  // A swing still running goes on; both move the body until each sees the menu gone.
  StartRoutine(Wiggle());
  if (engine::Transform* body = PreviewBody()) body->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  if (quad_) quad_->SetLocalScale({10.0f, 10.0f, 1.0f});
}

engine::Routine PreviewCarousel::Wiggle() {
  engine::Ref<engine::Transform> body = PreviewBody();
  const float rise = kRise * modTime_;
  const float tilt = kTiltScale * modTime_;
  // One step: height and tilt change, then a frame passes; false once the body is gone.
  auto step = [&](float dy, float dz) {
    glm::vec3 p = body->localPosition();
    p.y += dy;
    body->SetLocalPosition(p);
    glm::vec3 e = body->localEulerAngles();
    e.z += dz;
    body->SetLocalEulerAngles(e);
  };
  auto y = [&] { return body->localPosition().y; };
  while (body && MainMenuShown()) {
    while (y() <= 0.25f) {
      step(rise, 0.0f);
      step(0.0f, -(y() >= 0.0f ? kTiltGentle : kTiltFaint) * tilt);
      co_await engine::Wait(kStepWait);
      if (!body) co_return;
    }
    while (y() <= 0.5f) {
      step(rise, kTiltSteep * tilt);
      co_await engine::Wait(kStepWait);
      if (!body) co_return;
    }
    while (y() >= -0.25f) {
      step(-rise, 0.0f);
      step(0.0f, (y() <= 0.0f ? kTiltGentle : kTiltFaint) * tilt);
      co_await engine::Wait(kStepWait);
      if (!body) co_return;
    }
    while (y() >= -0.5f) {
      step(-rise, -kTiltSteep * tilt);
      co_await engine::Wait(kStepWait);
      if (!body) co_return;
    }
  }
}

}  // namespace aerolune
