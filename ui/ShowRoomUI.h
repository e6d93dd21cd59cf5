// ShowRoomUI: a presentation screen for development builds: poses the preview
// helicopter on a platform as a body (level, wide angle) or as a trail (tilted,
// closer, narrow angle), with controls for the time scale and the field of view.
// Relies on View, GameManager's preview pad and body, Camera and Time.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "ui/View.h"

namespace aerolune {

class ShowRoomUI : public View {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Showroom/Showroom";
  // The one showroom, made on first opening and kept, as the other screens are.
  static inline engine::Ref<ShowRoomUI> instance;

  engine::Ref<engine::Transform> helicopterPlatform;
  bool trailPreview = false;
  engine::Ref<engine::Text> displayScale;
  engine::Ref<engine::Text> displayFoV;
  engine::Ref<engine::Camera> previewCam;
  engine::Ref<engine::Transform> floor;

  void SwitchShowroomType(bool trail);
  void ChangeTimeScale(float scale);
  void ChangePoV(float field);

  // Shows the showroom (made from its template the first time); `onClose` runs
  // when its back button hides it again.
  static ShowRoomUI* Open(engine::Scene& scene, std::function<void()> onClose);
  void Close();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(engine::Fields<ShowRoomUI>& f);

 private:
  void SwitchMessage(const std::string& argument);
  void TimeScaleMessage(const std::string& argument);
  void PoVMessage(const std::string& argument);
  void CloseMessage(const std::string&) { Close(); }

  std::function<void()> onClose_;
  // Where the preview pad lived before the showroom borrowed it.
  engine::Ref<engine::Transform> padHome_;
  glm::vec3 padPosition_{0.0f};
  glm::quat padRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool padBorrowed_ = false;
};

}  // namespace aerolune
