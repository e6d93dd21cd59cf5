// Raycasting, press/release matching, focus and path lookup for UI events.
// Relies on the canvases' graphics and elements in drawing order.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Turns presses, releases and typing into handler calls, and finds elements by name path. Press
// raycasts to a graphic, climbs to its click handler and remembers it in pressed_; Release repeats
// the search and clicks if it ends at the same handler. focused_ holds the field that receives
// typing. Hits are tested against rectangles from the last layout, so canvases must be laid out
// before events are processed.
IPointerClickHandler* AsHandler(Component* c) {
  return dynamic_cast<IPointerClickHandler*>(c);
}

// A handler under a canvas group that forbids interaction takes the click and does nothing.
bool MayReact(Component& handler) {
  const RectTransform* rt = handler.GetComponent<RectTransform>();
  return !rt || rt->groupInteractable();
}

}  // namespace

Graphic* EventSystem::Raycast(Scene& scene, glm::vec2 position) const {
  const auto canvases = Canvas::ActiveCanvases(scene);
  // Canvases and their graphics are listed in drawing order, so walking both backwards makes the
  // first hit the topmost one.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const auto& graphics = (*c)->graphics();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
      Graphic* g = it->Get();
      // The list dates from the last layout, so a graphic may have gone or been switched off
      // since.
      if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
      const RectTransform* rt = g->rectTransform();
      if (!rt || !rt->laidOut() || !rt->blocksRaycasts()) continue;
      if (rt->screenRect().Contains(position)) return g;
    }
  }
  return nullptr;
}

Component* EventSystem::FindClickHandler(Graphic& hit) {
  for (GameObject* go = &hit.gameObject(); go; go = go->parentObject()) {
    // A disabled handler is passed over and the climb goes on to the parents.
    for (const auto& c : go->components())
      if (AsHandler(c.get()) && c->isActiveAndEnabled()) return c.get();
    // Checked after the components, so a handler on the canvas's own object still counts.
    if (go->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

InputField* EventSystem::focusedField() const {
  // A field that has stopped editing by itself may still be in focused_; it is reported as no
  // focus.
  auto* f = dynamic_cast<InputField*>(focused_.Get());
  return f && f->focused() ? f : nullptr;
}

void EventSystem::SetFocus(InputField& field) {
  // Focusing the same field again skips ClearFocus, so its edit is not ended midway.
  if (focused_.Get() != &field) ClearFocus();
  focused_ = &field;
  field.Focus();
}

void EventSystem::ClearFocus() {
  if (InputField* f = focusedField()) f->EndEdit();
  focused_.Reset();
}

void EventSystem::Press(Scene& scene, glm::vec2 position) {
  Graphic* hit = Raycast(scene, position);
  Component* handler = hit ? FindClickHandler(*hit) : nullptr;
  // A press on empty space has a null handler and so also ends the edit.
  if (focused_.Get() && focused_.Get() != handler) ClearFocus();
  // A second press with no release between them would otherwise leave the old handler looking
  // pressed.
  if (Component* old = pressed_.Get()) AsHandler(old)->OnPointerPress(false);
  pressed_ = handler;
  if (handler) AsHandler(handler)->OnPointerPress(true);
}

void EventSystem::Release(Scene& scene, glm::vec2 position) {
  Component* pressed = pressed_.Get();
  // Cleared ahead of the early returns, so no outcome leaves a stale press behind.
  pressed_.Reset();
  if (!pressed) return;
  AsHandler(pressed)->OnPointerPress(false);
  Graphic* hit = Raycast(scene, position);
  // Handlers are compared, not graphics: pressing a button's label and releasing on its icon is
  // still a click.
  if (!hit || FindClickHandler(*hit) != pressed || !pressed->isActiveAndEnabled()) return;
  if (!MayReact(*pressed)) return;
  AsHandler(pressed)->OnPointerClick();
  if (auto* field = dynamic_cast<InputField*>(pressed); field && field->IsInteractable())
    SetFocus(*field);
}

void EventSystem::Process(Scene& scene, const PointerState& pointer, const TypingState& typing) {
  // Press runs before release so that a tap within one frame is a whole click, and typing comes
  // last so a field focused by that click gets this frame's text.
  if (pointer.down) Press(scene, pointer.position);
  if (pointer.up) Release(scene, pointer.position);
  if (InputField* f = focusedField()) f->ProcessTyping(typing);
}

std::string EventSystem::PathOf(const RectTransform& element) {
  std::vector<const GameObject*> chain;
  // Collected from the element up to its canvas, then joined in reverse.
  for (const GameObject* go = &element.gameObject(); go; go = go->parentObject()) {
    chain.push_back(go);
    if (go->GetComponent<Canvas>()) break;
  }
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name();
  }
  return path;
}

RectTransform* EventSystem::FindByPath(Scene& scene, std::string_view path) const {
  if (path.empty()) return nullptr;
  RectTransform* found = nullptr;
  for (Canvas* c : Canvas::ActiveCanvases(scene))
    for (const auto& ref : c->elements()) {
      RectTransform* rt = ref.Get();
      if (!rt || !rt->gameObject().activeInHierarchy()) continue;
      const std::string full = PathOf(*rt);
      if (full.size() < path.size() ||
          full.compare(full.size() - path.size(), path.size(), path) != 0)
        continue;
      // For path "Play", "Menu/Play" has '/' at index 9 - 4 - 1 = 4 and matches, while
      // "Menu/AutoPlay" has 'o' at index 8 and is skipped.
      if (full.size() > path.size() && full[full.size() - path.size() - 1] != '/') continue;
      found = rt;  // later ones are drawn above
    }
  return found;
}

bool EventSystem::ClickPath(Scene& scene, std::string_view path) {
  RectTransform* rt = FindByPath(scene, path);
  if (!rt) {
    Log::Errorf("UI: no active element at a path ending with '{}'", path);
    return false;
  }
  const glm::vec2 centre = rt->screenRect().center();
  if (tapSink_) {
    tapSink_(centre);
  } else {
    Press(scene, centre);
    Release(scene, centre);
  }
  // True means the element was found; another graphic above its centre may still take the tap.
  return true;
}

}  // namespace engine
