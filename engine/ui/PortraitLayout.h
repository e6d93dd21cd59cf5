// PortraitLayout: a second placement for a UI element, used while its canvas is taller than
// wide, so one screen template lays out on a phone held either way. Relies on Canvas, which
// asks it before placing the element.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

class PortraitLayout : public Behaviour {
 public:
  // The RectTransform values that differ by orientation (same meaning and UI space), and
  // the element's scale, for rows of fixed-size cells that would not fit a narrow screen.
  struct Placement {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec3 localScale{1.0f};

    static void Describe(Fields<Placement>& f);
  };

  // Where the element sits on a portrait canvas. The landscape placement is the one the
  // element has at creation (clone from a template, not from a live portrait element).
  Placement portrait;

  static void Describe(Fields<PortraitLayout>& f);

  static bool IsPortrait(glm::vec2 canvasSize) { return canvasSize.y > canvasSize.x; }

  void Awake() override;
  // Called by the canvas as it lays the element out: writes the placement for that shape
  // into the RectTransform when the shape changed, so code that moves the element later
  // moves it from where it is.
  void Follow(bool portraitCanvas);

 private:
  static Placement Read(const RectTransform& rect);
  static void Write(const Placement& p, RectTransform& rect);

  Placement landscape_;
  Ref<RectTransform> rect_;
  std::optional<bool> portraitApplied_;
};

}  // namespace engine
