// Translation of SDL key codes to the engine's keys.
// Relies on SDL2's key code values (passed as plain integers to keep SDL out of headers).
#pragma once

#include <cstdint>

#include "engine/input/Key.h"

namespace engine {

// Key::Unknown for keys the game does not know; Android's back key is Escape.
Key KeyFromSdlKeycode(int32_t keycode);

}  // namespace engine
