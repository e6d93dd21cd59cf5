// Screen sleep in the browser: a screen Wake Lock, asked for again when the page is shown.
// Relies on navigator.wakeLock where the browser has it; elsewhere the screen may dim.
#pragma once

#include "engine/platform/ScreenSleep.h"

namespace engine {

class BrowserScreenSleep : public ScreenSleep {
 public:
  void NeverSleep() override;
};

}  // namespace engine
