// ShowroomSlider: a bar that takes a tap as a value between its ends, fills up
// to it and reports it, for the showroom's time-scale and field-of-view controls.
// Relies on Image (a horizontal fill), Input's pointer position and UIEvent.
#pragma once

#include <string>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEvent.h"

namespace aerolune {

class ShowroomSlider : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  engine::Ref<engine::Image> fill;
  // Sent the new value as text (persistent calls with "useValue").
  engine::UIEvent<std::string> onValueChanged;

  // Clamped into the range; the fill follows and the event fires.
  void SetValue(float v);

  void Start() override { ShowFill(); }
  void OnPointerClick() override;
  void OnPointerPress(bool pressed) override;

  static void Describe(engine::Fields<ShowroomSlider>& f);

 private:
  void ShowFill();
  float pressX_ = 0.0f;
};

}  // namespace aerolune
