// Editing, filtering and display of an input field.
// Relies on Utf8 for character counts and on the canvas groups' state.
#include "engine/ui/InputField.h"

#include "engine/content/Fields.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine {

void InputField::Describe(Fields<InputField>& f) {
  f.value("text", &InputField::text)
      .ref("textComponent", &InputField::textComponent)
      .ref("placeholder", &InputField::placeholder)
      .value("characterLimit", &InputField::characterLimit)
      .value("contentType", &InputField::contentType)
      .value("interactable", &InputField::interactable)
      .value("onEndEdit", &InputField::onEndEdit)
      .value("onSubmit", &InputField::onSubmit)
      .value("onCancel", &InputField::onCancel);
}

// A field without a RectTransform has no canvas group to ask and depends only on its own state.
bool InputField::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  const RectTransform* rt = GetComponent<RectTransform>();
  return !rt || rt->groupInteractable();
}

void InputField::Focus() {
  if (!IsInteractable()) return;
  // Focusing again while focused must not move the text that Cancel restores.
  if (!focused_) textAtFocus_ = text;
  focused_ = true;
  Refresh();
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the handlers run, so an EndEdit called from one of them returns at once and
  // onEndEdit fires a single time.
  focused_ = false;
  composition_.clear();
  Refresh();
  onEndEdit.Invoke(text);
}

void InputField::Cancel() {
  if (!focused_) return;
  focused_ = false;
  composition_.clear();
  text = textAtFocus_;
  Refresh();
  onCancel.Invoke();
}

bool InputField::Accepts(char32_t c) const {
  if (c < 0x20 || c == 0x7F) return false;
  const std::u32string current = Utf8::Decode(text);
  // The limit counts code points, not bytes: two Chinese characters take six bytes in UTF-8 but
  // count as 2.
  if (characterLimit > 0 && static_cast<int>(current.size()) >= characterLimit) return false;
  const bool digit = c >= U'0' && c <= U'9';
  switch (contentType) {
    case InputContentType::Standard:
      return true;
    case InputContentType::IntegerNumber:
      return digit || (c == U'-' && current.empty());
    case InputContentType::DecimalNumber:
      // A minus is taken only as the first character and a point only once, so "-1.5" can be typed
      // but a second point is refused.
      return digit || (c == U'-' && current.empty()) ||
             (c == U'.' && current.find(U'.') == std::u32string::npos);
  }
  return false;
}

void InputField::ProcessTyped(std::string_view typed) {
  if (!focused_) return;
  // Each character is checked against the text including those just added, so with a limit of 3,
  // "cde" typed after "ab" keeps only the "c". Whatever follows a line break is dropped.
  for (char32_t c : Utf8::Decode(typed)) {
    if (c == U'\b') {
      Utf8::PopBack(text);
    } else if (c == U'\n' || c == U'\r') {
      onSubmit.Invoke(text);
      EndEdit();
      return;
    } else if (Accepts(c)) {
      Utf8::Append(text, c);
    }
  }
  Refresh();
}

void InputField::ProcessTyping(const TypingState& typing) {
  if (!focused_) return;
  if (!typing.text.empty()) {
    ProcessTyped(typing.text);
    // A line break in the typed text has already submitted and ended editing; going on could
    // submit a second time.
    if (!focused_) return;
  }
  if (typing.compositionChanged) composition_ = typing.composition;
  if (typing.backspace) Utf8::PopBack(text);
  if (typing.submit) {
    onSubmit.Invoke(text);
    EndEdit();
    return;
  }
  if (typing.cancel) {
    Cancel();
    return;
  }
  Refresh();
}

void InputField::Refresh() {
  // The composition and the caret exist only in the label; text itself never holds them, so
  // handlers receive just the committed characters.
  if (Text* t = textComponent.Get()) t->text = focused_ ? text + composition_ + "|" : text;
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty() && !focused_);
}

}  // namespace engine
