// The run's on-screen messages. Relies on the UI toolkit and the engine's waits.
#include "ui/InGameMessages.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"

namespace aerolune {

namespace {
engine::RectTransform* RectOf(const engine::Ref<engine::CanvasGroup>& group) {
  return group ? group->GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

// Both labels are written before the group is checked, so they change even when there is nothing
// to fade. From 1.0 the alpha drops by 0.025 a step, about 40 steps, each resuming after its own
// short wait.
engine::Routine InGameMessages::FadeRingMessage(engine::Ref<engine::CanvasGroup> message,
                                                engine::Ref<engine::RichText> words,
                                                engine::Ref<engine::RichText> numbers, int points,
                                                std::string word) {
  if (words) words->text = engine::Localization::Instance().Translate(word);
  if (numbers) {  // built in place: "+" + std::to_string trips g++ 12's -Wrestrict at -O3
    numbers->text = std::to_string(points);
    numbers->text.insert(numbers->text.begin(), '+');
  }
  if (!message) co_return;
  message->alpha = 1.0f;
  co_await engine::Wait(0.25f);
  // The message is tested again on each pass because it can be gone by the time a wait ends.
  while (message && message->alpha > 0.0f) {
    message->alpha -= 0.025f;
    co_await engine::Wait(0.00005f);
  }
}

// Never changes the alpha itself: it moves while another routine, FadeRingMessage, fades the same
// group, and stops once that reaches zero. The alpha must therefore be up before this starts, or
// the loop is skipped.
engine::Routine InGameMessages::RiseRingMessage(engine::Ref<engine::CanvasGroup> message) {
  engine::Ref<engine::RectTransform> rect = RectOf(message);
  if (!rect) co_return;
  const glm::vec2 start = rect->anchoredPosition;
  while (message && rect && message->alpha > 0.0f) {
    rect->anchoredPosition.y -= 2.0f;  // up: UI space grows downwards
    co_await engine::Wait(0.00005f);
  }
  if (!message || !rect) co_return;
  rect->anchoredPosition = start;
}

engine::Routine InGameMessages::GemPopup(engine::Ref<engine::CanvasGroup> popup, bool special,
                                         glm::vec2 start, std::function<void(int gems)> credit) {
  if (!popup) co_return;
  engine::Ref<engine::RectTransform> rect = RectOf(popup);
  if (auto* label = popup->GetComponent<engine::RichText>())
    label->text = std::string("+ ") + (special ? "3" : "1");
  if (rect) rect->anchoredPosition = start;
  popup->alpha = 1.0f;
  co_await engine::Wait(0.05f);
  if (!popup) co_return;
  // About 100 steps of 0.01, each lifting the pop-up by 1.5, so it climbs roughly 150 units before
  // it vanishes.
  while (popup->alpha > 0.0f) {
    popup->alpha -= 0.01f;
    if (rect) rect->anchoredPosition.y -= 1.5f;
    co_await engine::Wait(0.0095f);
    if (!popup) co_return;  // gone before it faded: nothing is credited
  }
  // Reached only after the full fade, with the same amount the label showed.
  if (credit) credit(special ? 3 : 1);
}

}  // namespace aerolune
