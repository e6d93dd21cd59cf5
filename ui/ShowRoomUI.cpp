// ShowRoomUI: the two poses, the time-scale and field-of-view controls, and
// borrowing the preview pad onto the platform while the showroom shows.
// Relies on GameManager (previewPad, previewCopter), Camera, Time and the
// template "Prefabs/Showroom/Showroom".
#include "ui/ShowRoomUI.h"

#include "engine/content/Fields.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"

namespace aerolune {

namespace {

// The platform's model lies on its back (authored z-up), so the pad stands up on it.
constexpr glm::vec3 kPadOnPlatform{90.0f, 0.0f, 0.0f};
// Steps between the two poses, not positions: SwitchShowroomType adds them for the trail and
// subtracts them for the body.
constexpr glm::vec3 kCopterShift{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kCameraShift{1.35f, 3.27f, -1.35f};

// strtof leaves end at the start of the text when it finds no number, which selects the fallback.
// Text after a number is ignored, so "1.5x" gives 1.5.
float ParseFloat(const std::string& text, float fallback) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  return end == text.c_str() ? fallback : v;
}

}  // namespace

void ShowRoomUI::Describe(engine::Fields<ShowRoomUI>& f) {
  f.ref("helicopterPlatform", &ShowRoomUI::helicopterPlatform)
      .value("trailPreview", &ShowRoomUI::trailPreview)
      .ref("displayScale", &ShowRoomUI::displayScale)
      .ref("displayFoV", &ShowRoomUI::displayFoV)
      .ref("previewCam", &ShowRoomUI::previewCam)
      .ref("floor", &ShowRoomUI::floor)
      .message("SwitchShowroomType", &ShowRoomUI::SwitchMessage)
      .message("ChangeTimeScale", &ShowRoomUI::TimeScaleMessage)
      .message("ChangePoV", &ShowRoomUI::PoVMessage)
      .message("Close", &ShowRoomUI::CloseMessage);
}

// The first showroom to wake takes the shared reference. OnDestroy clears it only when it points
// to this object, so destroying a second copy leaves the first one reachable.
void ShowRoomUI::Awake() {
  if (!instance) instance = this;
}

void ShowRoomUI::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Returns null when the template can't be loaded or brings no showroom. The new object is picked
// up through instance, so this relies on Awake having run by the time Instantiate returns.
ShowRoomUI* ShowRoomUI::Open(engine::Scene& scene, std::function<void()> onClose) {
  if (!instance) {
    auto tmpl = engine::Resources::Load<engine::Prefab>(kTemplatePath);
    if (!tmpl) return nullptr;
    scene.Instantiate(tmpl->root()).GetComponent<ShowRoomUI>();
  }
  if (!instance) return nullptr;
  instance->onClose_ = std::move(onClose);
  instance->SetVisibility(true);
  return instance.Get();
}

void ShowRoomUI::Close() {
  SetVisibility(false);
  // The callback runs from a local variable, so it may call Open and store a new one without
  // replacing the function being run.
  if (auto call = std::move(onClose_)) call();
}

// The pad's parent and local pose are saved before SetParent, because afterwards they would
// describe the platform. padBorrowed_ keeps a second enable from saving the platform as the pad's
// home.
void ShowRoomUI::OnEnable() {
  GameManager* gm = GameManager::instance.Get();
  engine::Transform* pad = gm ? gm->previewPad.Get() : nullptr;
  if (!pad || !helicopterPlatform || padBorrowed_) return;
  padHome_ = pad->parent();
  padPosition_ = pad->localPosition();
  padRotation_ = pad->localRotation();
  pad->SetParent(helicopterPlatform.Get(), false);
  pad->SetLocalPosition({0.0f, 0.0f, 0.0f});
  pad->SetLocalEulerAngles(kPadOnPlatform);
  padBorrowed_ = true;
}

void ShowRoomUI::OnDisable() {
  GameManager* gm = GameManager::instance.Get();
  engine::Transform* pad = gm ? gm->previewPad.Get() : nullptr;
  if (!pad || !padBorrowed_) return;
  // The parent goes back first, since the saved position and rotation are relative to it.
  pad->SetParent(padHome_.Get(), false);
  pad->SetLocalPosition(padPosition_);
  pad->SetLocalRotation(padRotation_);
  padBorrowed_ = false;
}

// The platform, the floor and the field of view get fixed values, while the helicopter and the
// camera move from where they stand. Going to the trail and back cancels out: the camera's x gains
// 1.35 and then loses it.
void ShowRoomUI::SwitchShowroomType(bool trail) {
  GameManager* gm = GameManager::instance.Get();
  engine::Transform* copter = gm ? gm->previewCopter.Get() : nullptr;
  const float sign = trail ? 1.0f : -1.0f;
  if (helicopterPlatform) {
    helicopterPlatform->SetEulerAngles({-90.0f, 0.0f, trail ? -45.0f : 0.0f});
    helicopterPlatform->SetLocalPosition(trail ? glm::vec3(1.6f, 2.85f, 1.6f) : glm::vec3(0.0f));
  }
  if (copter) copter->SetLocalPosition(copter->localPosition() + sign * kCopterShift);
  if (previewCam) {
    engine::Transform& cam = previewCam->transform();
    cam.SetLocalPosition(cam.localPosition() + sign * kCameraShift);
    previewCam->fieldOfView = trail ? 30.0f : 60.0f;
  }
  if (floor) floor->SetLocalPosition({-0.584f, trail ? -3.14f : 0.0f, 0.584f});
  trailPreview = trail;
}

void ShowRoomUI::ChangeTimeScale(float scale) {
  if (displayScale) displayScale->text = fmt::format("{:.3f}", scale);
  engine::Time::SetTimeScale(scale);
}

// The label is rounded to one decimal, the camera gets the full value. The next SwitchShowroomType
// sets the angle to 30 or 60 again.
void ShowRoomUI::ChangePoV(float field) {
  if (displayFoV) displayFoV->text = fmt::format("{:.1f}", field);
  if (previewCam) previewCam->fieldOfView = field;
}

// Text other than "true" or "false", the empty text included, flips the current pose.
void ShowRoomUI::SwitchMessage(const std::string& argument) {
  if (argument == "true" || argument == "false")
    SwitchShowroomType(argument == "true");
  else
    SwitchShowroomType(!trailPreview);
}

void ShowRoomUI::TimeScaleMessage(const std::string& argument) {
  ChangeTimeScale(ParseFloat(argument, 1.0f));
}

// The fallback of 60 is also the body pose's angle.
void ShowRoomUI::PoVMessage(const std::string& argument) {
  ChangePoV(ParseFloat(argument, 60.0f));
}

}  // namespace aerolune
