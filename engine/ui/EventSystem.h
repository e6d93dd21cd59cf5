// EventSystem: turns the pointer into UI clicks. A press goes to the topmost
// graphic under it that catches taps (raycastTarget, every canvas group above
// blocking raycasts); from there it rises to the nearest click handler (a
// Button, an InputField or any component implementing IPointerClickHandler).
// A release over the same handler is a click, as on touchscreens. Also owns
// input-field focus and resolves scripted clicks by element path.
// Relies on the canvases' last layout, PointerState and IPointerClickHandler.
#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/PointerState.h"
#include "engine/ui/TypingState.h"

namespace engine {

class Component;
class Graphic;
class InputField;
class IPointerClickHandler;
class RectTransform;
class Scene;

class EventSystem {
 public:
  // One frame of pointer and typing. Lay the canvases out first
  // (Canvas::LayoutAll) so taps meet what the player saw.
  void Process(Scene& scene, const PointerState& pointer, const TypingState& typing);
  void Process(Scene& scene, const PointerState& pointer, std::string_view typed = {}) {
    TypingState typing;
    typing.text = typed;
    Process(scene, pointer, typing);
  }

  // The topmost graphic catching taps at a pixel position, or null.
  Graphic* Raycast(Scene& scene, glm::vec2 position) const;
  // Whether a tap there would land on the UI (game code ignores such taps).
  bool IsPointerOverUI(Scene& scene, glm::vec2 position) const {
    return Raycast(scene, position) != nullptr;
  }
  // The nearest enabled click handler from the graphic's object up to its canvas.
  static Component* FindClickHandler(Graphic& hit);

  // The active element whose path of object names from its canvas, joined by
  // '/' (the canvas's own name first), ends with `path` at a name boundary;
  // among several, the one drawn last. Null when none matches.
  RectTransform* FindByPath(Scene& scene, std::string_view path) const;
  static std::string PathOf(const RectTransform& element);
  // Taps the centre of FindByPath(path): through the tap sink when one is set
  // (the app routes it into Input so the tap arrives as a real press),
  // otherwise at once as a press and release here. Logs an error and returns
  // false when no element matches.
  bool ClickPath(Scene& scene, std::string_view path);
  void SetTapSink(std::function<void(glm::vec2)> sink) { tapSink_ = std::move(sink); }

  InputField* focusedField() const;
  // Focuses a field from code (a name entry that opens ready to type).
  void SetFocus(InputField& field);
  // Ends editing in the focused field, if any.
  void ClearFocus();

 private:
  void Press(Scene& scene, glm::vec2 position);
  void Release(Scene& scene, glm::vec2 position);

  Ref<Component> pressed_;
  Ref<Component> focused_;
  std::function<void(glm::vec2)> tapSink_;
};

}  // namespace engine
