// PortraitLayout: swaps an element between its template placement and its portrait one as
// the canvas's shape changes. Relies on RectTransform, which points the canvas at it.
#include "engine/ui/PortraitLayout.h"

#include "engine/content/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Holds two placements for one element and copies the one matching the canvas's shape into its
// RectTransform. Awake reads the current values as the landscape placement and registers this
// component with the rect, so it must run before Follow can write anything.
void PortraitLayout::Awake() {
  rect_ = GetComponent<RectTransform>();
  if (!rect_) rect_ = &gameObject().AddComponent<RectTransform>();
  landscape_ = Read(*rect_);
  rect_->portraitLayout = this;
}

void PortraitLayout::Follow(bool portraitCanvas) {
  RectTransform* rect = rect_.Get();
  // An empty optional equals neither true nor false, so the first call writes whichever shape it
  // is given. Repeated calls for the same shape stop here, which keeps moves made by other code.
  if (!rect || portraitApplied_ == portraitCanvas) return;
  // Such moves are lost when the shape changes: landscape_ still holds what Awake read.
  Write(portraitCanvas ? portrait : landscape_, *rect);
  portraitApplied_ = portraitCanvas;
}

PortraitLayout::Placement PortraitLayout::Read(const RectTransform& rect) {
  return {rect.anchorMin,        rect.anchorMax, rect.pivot,
          rect.anchoredPosition, rect.sizeDelta, rect.transform().localScale()};
}

void PortraitLayout::Write(const Placement& p, RectTransform& rect) {
  rect.anchorMin = p.anchorMin;
  rect.anchorMax = p.anchorMax;
  rect.pivot = p.pivot;
  rect.anchoredPosition = p.anchoredPosition;
  rect.sizeDelta = p.sizeDelta;
  rect.transform().SetLocalScale(p.localScale);
}

void PortraitLayout::Placement::Describe(Fields<Placement>& f) {
  f.value("anchorMin", &Placement::anchorMin)
      .value("anchorMax", &Placement::anchorMax)
      .value("pivot", &Placement::pivot)
      .value("anchoredPosition", &Placement::anchoredPosition)
      .value("sizeDelta", &Placement::sizeDelta)
      .value("localScale", &Placement::localScale);
}

void PortraitLayout::Describe(Fields<PortraitLayout>& f) {
  f.value("portrait", &PortraitLayout::portrait);
}

}  // namespace engine
