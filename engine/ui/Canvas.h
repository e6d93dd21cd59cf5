// Canvas: the root of a screen-space UI tree. Scales a layout authored for a
// reference resolution to the window, places every element and emits the
// triangles, children after (above) their parents and later siblings above
// earlier ones. Relies on RectTransform, Graphic, CanvasGroup and Button.
//
// Scale rule (as mobile UI scalers do): with w = screenWidth / referenceWidth
// and h = screenHeight / referenceHeight,
//   scaleFactor = 2 ^ lerp(log2 w, log2 h, matchWidthOrHeight)
// so 0 keeps the reference width across the screen, 1 the reference height,
// and 0.5 (the default) splits the difference geometrically. With the default
// 1920 x 1080 reference and 0.5, a 1920 x 1080 landscape window and a
// 1080 x 1920 portrait one both get scale 1: the canvas is then 1920 x 1080 or
// 1080 x 1920 units, so screens anchor to edges and stretch rather than
// assume a fixed width. The canvas is screen / scaleFactor units in size.
//
// Safe area: a phone's notch, rounded corners and gesture bar cover parts of the screen. With
// insets set, what stretches over a whole-screen frame (a backdrop, a screen's root) still
// fills the screen, while everything else placed in such a frame (edge buttons, counters,
// panels) is placed in the part of it inside the insets, and the scale factor is worked out
// for that part's size, so a layout that fits a screen of its shape fits inside them.
#pragma once

#include <glm/vec2.hpp>

#include <optional>
#include <string_view>
#include <vector>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Graphic;
class RectTransform;
class Scene;

// Screen pixels covered at each edge.
struct SafeInsets {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  friend bool operator==(const SafeInsets&, const SafeInsets&) = default;
};

class Canvas : public Behaviour {
 public:
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;
  // Canvases draw in increasing order (equal orders: scene order); higher ones
  // also get taps first.
  int sortingOrder = 0;

  static void Describe(Fields<Canvas>& f);

  static float ScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight);

  // Places every active element of the tree for a screen of that many pixels.
  // UI objects without a RectTransform get one that fills their parent.
  void Layout(int screenWidth, int screenHeight);
  // Appends the tree's triangles (as of the last Layout) to the list.
  void BuildDrawList(UIDrawList& out);

  // The screen's insets, shared by every canvas: the platform sets them when the window
  // opens, turns or resizes (the browser from the page's safe-area insets, the desktop from
  // the "ui.safeArea" setting).
  static void SetSafeArea(SafeInsets insets);
  static SafeInsets safeArea();
  // "left,top,right,bottom" in screen pixels, each 0 or more; nullopt for anything else.
  static std::optional<SafeInsets> ParseSafeArea(std::string_view text);

  float scaleFactor() const { return scaleFactor_; }
  // The canvas size in canvas units as of the last layout.
  glm::vec2 size() const { return size_; }
  // Active, enabled graphics in drawing order as of the last layout.
  const std::vector<Ref<Graphic>>& graphics() const { return graphics_; }
  // Active elements in drawing order as of the last layout.
  const std::vector<Ref<RectTransform>>& elements() const { return elements_; }

  // The active, enabled canvases that are roots of UI trees, in drawing order.
  static std::vector<Canvas*> ActiveCanvases(Scene& scene);
  // The same into a list the caller keeps, so a frame need not allocate one.
  static void CollectActive(Scene& scene, std::vector<Canvas*>& out);
  void OnEnable() override;
  void OnDisable() override;
  static void LayoutAll(Scene& scene, int screenWidth, int screenHeight);
  // A whole frame of UI: lays every canvas out again (game code may have moved
  // things since the events were handled), clears `out`, adds every canvas in
  // order, then the Overlay's labels above all, and empties the Overlay.
  static void BuildFrame(Scene& scene, int screenWidth, int screenHeight, UIDrawList& out);

 private:
  struct Frame {
    glm::vec2 offset;  // screen = offset + scale * local
    glm::vec2 scale;
    float alpha;
    bool blocksRaycasts;
    bool interactable;
  };
  // parentSafe is the part of parentRect inside the safe area, in the same units.
  void Visit(Transform& node, const UIRect& parentRect, const UIRect& parentSafe,
             const Frame& parentFrame, bool isRoot);

  float scaleFactor_ = 1.0f;
  glm::vec2 size_{0.0f};
  std::vector<Ref<Graphic>> graphics_;
  std::vector<Ref<RectTransform>> elements_;
};

}  // namespace engine
