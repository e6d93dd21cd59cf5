// The browser's text entry. SDL 2.26's emscripten backend only listens to key events on the
// window: SDL_StartTextInput raises no keyboard on a phone. So while a field has focus a
// hidden text input on the page holds the focus, which makes a phone show its keyboard, and
// what the keyboard types there comes back as typed text, composition or a backspace.
// A desktop keyboard still reaches SDL: its key presses are taken (default prevented) before
// they would land in the hidden input. Relies on SDL2 and emscripten's inline JavaScript.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

#include "engine/input/InputState.h"

// clang-format off
EM_JS(void, aerolune_text_entry, (int on), {
  let input = document.getElementById("aerolune-text-entry");
  if (!input) {
    input = document.createElement("input");
    input.id = "aerolune-text-entry";
    input.type = "text";
    input.setAttribute("autocomplete", "off");
    input.setAttribute("autocorrect", "off");
    input.setAttribute("autocapitalize", "off");
    input.setAttribute("spellcheck", "false");
    input.setAttribute("aria-hidden", "true");
    // 16px keeps a phone from zooming the page to the input; it stays out of sight.
    input.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;" +
                          "border:0;padding:0;font-size:16px;pointer-events:none";
    // One character stays in the box so a phone's backspace always has something to delete.
    const rest = () => { input.value = " "; input.setSelectionRange(1, 1); };
    const send = (name, text) => {
      const ptr = allocateUTF8(text);
      Module[name](ptr);
      _free(ptr);
    };
    let composing = false;
    input.addEventListener("compositionstart", () => { composing = true; });
    input.addEventListener("compositionend", (e) => {
      composing = false;
      send("_aerolune_text_composing", "");
      if (e.data) send("_aerolune_text_typed", e.data);
      rest();
    });
    input.addEventListener("input", (e) => {
      if (composing || e.isComposing) {
        send("_aerolune_text_composing", e.data || "");
        return;
      }
      if (e.inputType === "deleteContentBackward") {
        Module._aerolune_text_backspace();
      } else if (e.data) {
        send("_aerolune_text_typed", e.data);
      }
      rest();
    });
    // A phone's Enter (its "go" key) comes as a key with no key code SDL knows.
    input.addEventListener("keydown", (e) => {
      if (e.key === "Enter" && e.keyCode === 229) Module._aerolune_text_enter();
    });
    document.body.appendChild(input);
    rest();
  }
  if (on) {
    input.focus({preventScroll: true});
  } else {
    input.blur();
    const canvas = document.getElementById("canvas");
    if (canvas) canvas.focus({preventScroll: true});
  }
});
// clang-format on

namespace engine::detail {

void ShowTextEntry(bool on) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
  aerolune_text_entry(on ? 1 : 0);
}

}  // namespace engine::detail

// What the hidden input heard arrives between frames; it goes into SDL's queue as the events a
// desktop keyboard would raise, so the next frame takes (and records) it like any other.
namespace {

// SDL's text events hold up to 31 bytes: longer text goes in pieces, cut between characters.
void PushText(Uint32 type, const char* text) {
  const size_t length = SDL_strlen(text);
  size_t at = 0;
  do {
    size_t piece = std::min<size_t>(length - at, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    while (at + piece < length && (static_cast<unsigned char>(text[at + piece]) & 0xC0) == 0x80)
      --piece;
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTEDITING) {
      SDL_memcpy(e.edit.text, text + at, piece);
    } else {
      SDL_memcpy(e.text.text, text + at, piece);
    }
    SDL_PushEvent(&e);
    at += piece;
  } while (at < length);
}

void PushKey(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void aerolune_text_typed(const char* text) {
  PushText(SDL_TEXTINPUT, text);
}

extern "C" EMSCRIPTEN_KEEPALIVE void aerolune_text_composing(const char* text) {
  PushText(SDL_TEXTEDITING, text);
}

extern "C" EMSCRIPTEN_KEEPALIVE void aerolune_text_backspace() {
  PushKey(SDLK_BACKSPACE);
}

extern "C" EMSCRIPTEN_KEEPALIVE void aerolune_text_enter() {
  PushKey(SDLK_RETURN);
}
