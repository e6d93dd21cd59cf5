// InputManager: the tap event and the back key.
// Relies on engine::Input and the platform it reports.
#include "game/InputManager.h"

#include "engine/content/Fields.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/GameManager.h"
#include "game/IUIManager.h"

namespace aerolune {

void InputManager::AddOnClick(engine::Component& owner, OnClickAction action) {
  onClick.push_back({engine::Ref<engine::Component>(owner), std::move(action)});
}

void InputManager::RemoveOnClick(const engine::Component& owner) {
  onClick.erase(std::remove_if(onClick.begin(), onClick.end(),
                               [&](const Subscriber& s) { return s.owner.Get() == &owner; }),
                onClick.end());
}

bool InputManager::HasSubscribers() {
  onClick.erase(
      std::remove_if(onClick.begin(), onClick.end(), [](const Subscriber& s) { return !s.owner; }),
      onClick.end());
  return !onClick.empty();
}

void InputManager::RaiseOnClick() {
  if (!HasSubscribers()) return;
  // Walked by index without a copy: the event fires every held frame and must
  // not allocate; a handler that subscribes or leaves changes only later entries.
  for (size_t i = 0; i < onClick.size(); ++i)
    if (onClick[i].owner) {
      auto action = onClick[i].action;  // the handler may remove itself while it runs
      action();
    }
}

void InputManager::BackButtonPressed() {
  // The screen manager decides what the back key means on each screen.
  if (GameManager::instance && GameManager::instance->uiManager)
    GameManager::instance->uiManager->BackButtonPressed();
}

void InputManager::Update() {
  using engine::Input;
  using engine::Key;
  // Keys typed into a text field (a space, P, Escape) are the field's, not the game's.
  const bool typing = Input::textEntry();
  switch (Input::platform()) {
    case engine::Platform::DevelopmentHost:
      if (Input::GetMouseButton(0) || (!typing && Input::GetKey(Key::Space))) {
        RaiseOnClick();
        return;
      }
      if (typing) break;
      if (Input::GetKeyDown(Key::Escape)) {
        BackButtonPressed();
      } else if (Input::GetKeyDown(Key::P)) {
        engine::Time::SetTimeScale(0.0f);
      } else if (Input::GetKeyDown(Key::O)) {
        engine::Time::SetTimeScale(1.0f);
      }
      break;
    case engine::Platform::Android:
    case engine::Platform::IPhone:
      if (Input::touchCount() > 0) RaiseOnClick();
      if (!typing && Input::GetKeyDown(Key::Escape)) BackButtonPressed();
      break;
    default:
      break;
  }
}

}  // namespace aerolune
