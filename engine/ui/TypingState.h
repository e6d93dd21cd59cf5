// TypingState: one frame of typing as the UI's event system reads it: the text typed, the
// text an input method is still composing, and the editing keys. Relies on the standard
// library; the app fills it from Input.
#pragma once

#include <string_view>

namespace engine {

struct TypingState {
  std::string_view text;         // UTF-8 typed this frame
  std::string_view composition;  // an input method's text not yet typed ("" once it is)
  bool compositionChanged = false;
  bool backspace = false;  // the Backspace key went down
  bool submit = false;     // Return
  bool cancel = false;     // Escape (also Android's back key)
};

}  // namespace engine
