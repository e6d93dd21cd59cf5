// InputField: a text box the player taps to focus and then types into (from
// Input's typed text); shows its text in a Text child and a placeholder while
// empty, filters by content type and length, and reports the end of editing.
// Relies on Text, UIEvent and the event system, which owns focus.
#pragma once

#include <string>
#include <string_view>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEnums.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class InputField : public Behaviour, public IPointerClickHandler {
 public:
  std::string text;
  Ref<Text> textComponent;   // shows `text` (with a caret while focused)
  Ref<Graphic> placeholder;  // enabled only while the text is empty
  int characterLimit = 0;    // code points; 0 means no limit
  InputContentType contentType = InputContentType::Standard;
  bool interactable = true;
  // With the text, when editing ends: Enter, or a tap elsewhere.
  UIEvent<std::string> onEndEdit;

  static void Describe(Fields<InputField>& f);

  // Focus comes from the event system after the click.
  void OnPointerClick() override {}
  bool IsInteractable() const;

  bool focused() const { return focused_; }
  void Focus();
  // Ends editing: unfocuses and calls onEndEdit once. Nothing when not focused.
  void EndEdit();
  // Typed text: '\b' deletes the last character, '\n' or '\r' ends editing,
  // other characters are kept when the content type and limit allow them.
  void ProcessTyped(std::string_view typed);
  // Whether one more character may follow the current text.
  bool Accepts(char32_t c) const;

  // Shows the current state in the text and placeholder graphics.
  void LateUpdate() override { Refresh(); }
  void Refresh();

 private:
  bool focused_ = false;
};

}  // namespace engine
