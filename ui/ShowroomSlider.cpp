// ShowroomSlider: from a tap's place on the bar to a value.
// Relies on RectTransform's last layout and Input::mousePosition (screen pixels).
#include "ui/ShowroomSlider.h"

#include "engine/content/Fields.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace aerolune {

// A press stores its x, the click turns that x into a share of the bar, and SetValue clamps the
// result, moves the fill and reports it. Because the click uses the stored x, sliding before
// release doesn't change the value.
void ShowroomSlider::Describe(engine::Fields<ShowroomSlider>& f) {
  f.value("minValue", &ShowroomSlider::minValue)
      .value("maxValue", &ShowroomSlider::maxValue)
      .value("value", &ShowroomSlider::value)
      .ref("fill", &ShowroomSlider::fill)
      .value("onValueChanged", &ShowroomSlider::onValueChanged);
}

void ShowroomSlider::OnPointerPress(bool pressed) {
  if (pressed) pressX_ = engine::Input::mousePosition().x;
}

void ShowroomSlider::OnPointerClick() {
  const auto* rect = GetComponent<engine::RectTransform>();
  if (!rect || rect->screenRect().width <= 0.0f) return;
  const engine::UIRect r = rect->screenRect();
  // A press at 300 on a bar starting at 100 and 400 wide gives 0.5.
  const float t = std::clamp((pressX_ - r.x) / r.width, 0.0f, 1.0f);
  SetValue(minValue + t * (maxValue - minValue));
}

void ShowroomSlider::SetValue(float v) {
  // std::clamp needs its bounds in order, so the ends are sorted and a range from high to low
  // works too.
  value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  ShowFill();
  onValueChanged.Invoke(fmt::format("{}", value));
}

void ShowroomSlider::ShowFill() {
  if (fill && maxValue != minValue) fill->fillAmount = (value - minValue) / (maxValue - minValue);
}

}  // namespace aerolune
