// RectTransform fields and the placement rule of UI layout.
// Relies on glm only; Canvas walks the tree and applies it.
#include "engine/ui/RectTransform.h"

#include "engine/content/Fields.h"

namespace engine {

// Lists the layout fields for content and turns anchors, pivot, offset and size into a rectangle.
void RectTransform::Describe(Fields<RectTransform>& f) {
  f.value("anchorMin", &RectTransform::anchorMin)
      .value("anchorMax", &RectTransform::anchorMax)
      .value("pivot", &RectTransform::pivot)
      .value("anchoredPosition", &RectTransform::anchoredPosition)
      .value("sizeDelta", &RectTransform::sizeDelta);
}

// The pivot is left alone: with no offset and no extra size it cancels out of Place, so the
// element fills its parent whatever the pivot.
void RectTransform::SetStretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {0.0f, 0.0f};
  sizeDelta = {0.0f, 0.0f};
}

UIRect RectTransform::Place(const UIRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
  const glm::vec2 parentSize = parent.size();
  // With a parent 800 wide at x = 0, anchors 0 to 1, sizeDelta -40 and pivot 0.5, the width is
  // 760, the pivot point 400 and the left edge 20.
  const glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
  const glm::vec2 reference = anchorMin + (anchorMax - anchorMin) * pivot;
  const glm::vec2 pivotPoint = parent.min() + reference * parentSize + anchoredPosition;
  const glm::vec2 topLeft = pivotPoint - pivot * size;
  return {topLeft.x, topLeft.y, size.x, size.y};
}

}  // namespace engine
