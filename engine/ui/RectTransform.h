// RectTransform: where a UI element sits inside its parent's rectangle, by
// anchors, pivot, offset and size, plus what the last layout made of it.
// Relies on the content field lists; Canvas fills in the layout results.
//
// UI space has its origin at the TOP LEFT and y grows DOWN, in every field:
// anchor (0, 0) is the parent's top-left corner and (1, 1) its bottom-right; a
// pivot of (0, 0) is the element's own top-left corner; a positive
// anchoredPosition.y moves the element down. As in common UI toolkits:
//   size  = (anchorMax - anchorMin) * parentSize + sizeDelta
//   pivot point = parentTopLeft + lerp(anchorMin, anchorMax, pivot) * parentSize
//                 + anchoredPosition
// so with equal anchors sizeDelta is simply the size, and with stretched
// anchors it is how much larger than the anchored span the element is.
// The Transform's localScale scales the element and its children about the
// pivot; the Transform's position and rotation are not used by UI layout.
#pragma once

#include <glm/vec2.hpp>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIRect.h"

namespace engine {

class PortraitLayout;

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  // Set by a PortraitLayout on the same object; the canvas lets it pick the placement for
  // the canvas's shape before placing the element.
  Ref<PortraitLayout> portraitLayout;

  static void Describe(Fields<RectTransform>& f);

  // Anchors spanning the whole parent with no offset: the element fills it.
  void SetStretch();

  // The element's rectangle in canvas units relative to its pivot, as of the
  // last layout: x = -pivot.x * width, y = -pivot.y * height.
  UIRect rect() const { return rect_; }
  // The element's rectangle in screen pixels as of the last layout.
  UIRect screenRect() const { return screenRect_; }
  // Screen pixels per canvas unit here (canvas scale times every localScale above).
  glm::vec2 screenScale() const { return screenScale_; }
  // What the canvas groups above (and on) this element make of it.
  float groupAlpha() const { return groupAlpha_; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  bool groupInteractable() const { return groupInteractable_; }
  // Whether a layout has placed this element since it was made.
  bool laidOut() const { return laidOut_; }

  // The rectangle the anchors, pivot, offset and size give inside `parent`, in
  // the parent's units; the layout's one rule, kept apart so it can be checked.
  static UIRect Place(const UIRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                      glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta);
  UIRect PlaceIn(const UIRect& parent) const {
    return Place(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
  }

 private:
  friend class Canvas;
  UIRect rect_;
  UIRect screenRect_;
  glm::vec2 screenScale_{1.0f};
  float groupAlpha_ = 1.0f;
  bool blocksRaycasts_ = true;
  bool groupInteractable_ = true;
  bool laidOut_ = false;
};

}  // namespace engine
