// Layout and drawing of a canvas's tree, and the frame-wide helpers over all canvases.
// Relies on Transform's hierarchy, RectTransform's placement rule and the Overlay.
#include "engine/ui/Canvas.h"

#include "engine/content/Fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/PortraitLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Describe(Fields<Canvas>& f) {
  f.value("referenceResolution", &Canvas::referenceResolution)
      .value("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .value("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  const float logW = std::log2(screen.x / reference.x);
  const float logH = std::log2(screen.y / reference.y);
  const float t = std::clamp(match, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * t);
}

namespace {

SafeInsets& CurrentSafeArea() {
  static SafeInsets insets;
  return insets;
}

UIRect Intersect(const UIRect& a, const UIRect& b) {
  const glm::vec2 lo = glm::max(a.min(), b.min());
  return UIRect::FromMinMax(lo, glm::max(lo, glm::min(a.max(), b.max())));
}

bool FillsParent(const RectTransform& rt) {
  return rt.anchorMin == glm::vec2(0.0f) && rt.anchorMax == glm::vec2(1.0f) &&
         rt.sizeDelta == glm::vec2(0.0f) && rt.anchoredPosition == glm::vec2(0.0f);
}

}  // namespace

void Canvas::SetSafeArea(SafeInsets insets) {
  CurrentSafeArea() = insets;
}

SafeInsets Canvas::safeArea() {
  return CurrentSafeArea();
}

std::optional<SafeInsets> Canvas::ParseSafeArea(std::string_view text) {
  float v[4];
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at >= text.size() || text[at] != ',') return std::nullopt;
      ++at;
    }
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), v[i]);
    if (ec != std::errc() || !std::isfinite(v[i]) || v[i] < 0.0f) return std::nullopt;
    at = static_cast<size_t>(end - text.data());
  }
  if (at != text.size()) return std::nullopt;
  return SafeInsets{v[0], v[1], v[2], v[3]};
}

void Canvas::Layout(int screenWidth, int screenHeight) {
  const glm::vec2 screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  const SafeInsets& in = CurrentSafeArea();
  // Scaled for the safe part, so a layout that fits a screen of that shape fits inside the
  // insets without its fixed-size parts crowding together.
  const glm::vec2 safeSize =
      glm::max(screen - glm::vec2(in.left + in.right, in.top + in.bottom), glm::vec2(1.0f));
  scaleFactor_ = ScaleFactor(safeSize, referenceResolution, matchWidthOrHeight);
  size_ = screen / scaleFactor_;
  graphics_.clear();
  elements_.clear();
  const Frame root{{0.0f, 0.0f}, {scaleFactor_, scaleFactor_}, 1.0f, true, true};
  const UIRect whole{0.0f, 0.0f, size_.x, size_.y};
  const UIRect safe = Intersect(
      whole, UIRect::FromMinMax(glm::vec2(in.left, in.top) / scaleFactor_,
                                (screen - glm::vec2(in.right, in.bottom)) / scaleFactor_));
  Visit(transform(), whole, safe, root, true);
}

void Canvas::Visit(Transform& node, const UIRect& parentRect, const UIRect& parentSafe,
                   const Frame& parentFrame, bool isRoot) {
  GameObject& go = node.gameObject();
  if (!go.activeInHierarchy()) return;
  auto* rt = go.GetComponent<RectTransform>();
  if (!rt) {
    rt = &go.AddComponent<RectTransform>();
    rt->SetStretch();
  }
  if (PortraitLayout* alternative = rt->portraitLayout.Get();
      alternative && alternative->isActiveAndEnabled())
    alternative->Follow(PortraitLayout::IsPortrait(size_));
  // The canvas itself always covers the whole screen, whatever its fields say. What fills
  // its parent fills it edge to edge; anything else keeps inside the safe part.
  const bool fills = isRoot || FillsParent(*rt);
  const UIRect local = isRoot ? parentRect : rt->PlaceIn(fills ? parentRect : parentSafe);
  const glm::vec3 scale3 = isRoot ? glm::vec3(1.0f) : node.localScale();
  const glm::vec2 scale(scale3.x, scale3.y);
  // A scaled element's children are in units of its own, where the insets no longer line up
  // with the screen's: from there on its whole rectangle counts as safe.
  const UIRect safe =
      scale == glm::vec2(1.0f) ? Intersect(local, fills ? parentSafe : local) : local;
  const glm::vec2 pivotPoint = local.min() + rt->pivot * local.size();

  Frame frame = parentFrame;
  frame.scale = parentFrame.scale * scale;
  frame.offset = parentFrame.offset + parentFrame.scale * pivotPoint * (1.0f - scale);
  // Component lists are walked in place: a laid-out frame allocates nothing.
  for (const auto& c : go.components()) {
    auto* group = dynamic_cast<CanvasGroup*>(c.get());
    if (!group || !group->enabled()) continue;
    frame.alpha *= group->alpha;
    frame.blocksRaycasts = frame.blocksRaycasts && group->blocksRaycasts;
    frame.interactable = frame.interactable && group->interactable;
  }

  rt->rect_ = {-rt->pivot.x * local.width, -rt->pivot.y * local.height, local.width, local.height};
  rt->screenRect_ = UIRect::FromMinMax(frame.offset + frame.scale * local.min(),
                                       frame.offset + frame.scale * local.max());
  rt->screenScale_ = glm::abs(frame.scale);
  rt->groupAlpha_ = frame.alpha;
  rt->blocksRaycasts_ = frame.blocksRaycasts;
  rt->groupInteractable_ = frame.interactable;
  rt->laidOut_ = true;
  elements_.emplace_back(rt);
  for (const auto& c : go.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) graphics_.emplace_back(g);

  for (int i = 0; i < node.childCount(); ++i) {
    Transform& child = *node.GetChild(i);
    // A nested canvas is its own root and lays itself out.
    if (auto* nested = child.gameObject().GetComponent<Canvas>(); nested && nested->enabled())
      continue;
    Visit(child, local, safe, frame, false);
  }
}

void Canvas::BuildDrawList(UIDrawList& out) {
  // Buttons tint their target graphics from their state just before drawing,
  // so a change of interactable shows in the same frame.
  for (const auto& e : elements_)
    if (RectTransform* rt = e.Get())
      for (const auto& c : rt->gameObject().components())
        if (auto* b = dynamic_cast<Button*>(c.get())) b->ApplyTint();
  UIMeshBuilder builder(out);
  for (const auto& ref : graphics_)
    if (Graphic* g = ref.Get(); g && g->isActiveAndEnabled()) g->Populate(builder);
}

namespace {
// Live canvases, in the order they were enabled: a frame must not search the
// whole scene for the few objects that draw UI.
std::vector<Ref<Canvas>>& Enabled() {
  static auto* list = new std::vector<Ref<Canvas>>();
  return *list;
}
}  // namespace

void Canvas::OnEnable() {
  Enabled().emplace_back(this);
}

void Canvas::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const Ref<Canvas>& r) { return !r || r.Get() == this; }),
             list.end());
}

std::vector<Canvas*> Canvas::ActiveCanvases(Scene& scene) {
  std::vector<Canvas*> out;
  CollectActive(scene, out);
  return out;
}

void Canvas::CollectActive(Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  for (const Ref<Canvas>& ref : Enabled())
    if (Canvas* c = ref.Get(); c && &c->scene() == &scene && c->isActiveAndEnabled())
      out.push_back(c);
  // Insertion sort: stable, in place, and the list is a handful long.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
      std::swap(out[j], out[j - 1]);
}

namespace {
std::vector<Canvas*>& Scratch() {
  static auto* list = new std::vector<Canvas*>();
  return *list;
}
}  // namespace

void Canvas::LayoutAll(Scene& scene, int screenWidth, int screenHeight) {
  auto& canvases = Scratch();
  CollectActive(scene, canvases);
  for (Canvas* c : canvases) c->Layout(screenWidth, screenHeight);
}

void Canvas::BuildFrame(Scene& scene, int screenWidth, int screenHeight, UIDrawList& out) {
  out.Clear();
  out.screenWidth = screenWidth;
  out.screenHeight = screenHeight;
  auto& canvases = Scratch();
  CollectActive(scene, canvases);
  for (Canvas* c : canvases) {
    c->Layout(screenWidth, screenHeight);
    c->BuildDrawList(out);
  }
  Overlay::AppendTo(out);
  Overlay::Clear();
}

}  // namespace engine
