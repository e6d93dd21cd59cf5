// InputField: a text box the player taps to focus and then types into (from
// Input's typed text and editing keys); shows its text, and an input method's text
// being composed, in a Text child and a placeholder while empty, filters by content
// type and length, and reports submitting, cancelling and the end of editing.
// Relies on Text, UIEvent, TypingState and the event system, which owns focus.
#pragma once

#include <string>
#include <string_view>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/TypingState.h"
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
  // With the text, when editing ends: Enter, or a tap elsewhere (not Escape).
  UIEvent<std::string> onEndEdit;
  // With the text, on Enter, before onEndEdit.
  UIEvent<std::string> onSubmit;
  // Escape: the text is back to what it was when the field was focused, and editing ends
  // without onEndEdit.
  UIEvent<> onCancel;

  static void Describe(Fields<InputField>& f);

  // Focus comes from the event system after the click.
  void OnPointerClick() override {}
  bool IsInteractable() const;

  bool focused() const { return focused_; }
  void Focus();
  // Ends editing: unfocuses and calls onEndEdit once. Nothing when not focused.
  void EndEdit();
  // Typed text: '\b' deletes the last character, '\n' or '\r' submits and ends
  // editing, other characters are kept when the content type and limit allow them.
  void ProcessTyped(std::string_view typed);
  // A frame of typing: the text as ProcessTyped takes it, then the composition, then
  // Backspace (one character, a multibyte one whole), then Enter or Escape.
  void ProcessTyping(const TypingState& typing);
  // Escape's work: the text as it was at focus, unfocused, onCancel.
  void Cancel();
  const std::string& composition() const { return composition_; }
  // Whether one more character may follow the current text.
  bool Accepts(char32_t c) const;

  // Shows the current state in the text and placeholder graphics.
  void LateUpdate() override { Refresh(); }
  void Refresh();

 private:
  bool focused_ = false;
  std::string composition_;
  std::string textAtFocus_;
};

}  // namespace engine
