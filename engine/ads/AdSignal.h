// One advertising event: listeners subscribe and unsubscribe by id, the SDK emits.
// Relies on the engine's Signal.
#pragma once

#include "engine/core/Signal.h"

namespace engine {

template <typename... Args>
using AdSignal = Signal<Args...>;

}  // namespace engine
