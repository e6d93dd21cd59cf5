// Screen sleep on the desktop: SDL's screen-saver switch.
// Relies on SDL2; harmless before or without a video subsystem.
#pragma once

#include "engine/platform/ScreenSleep.h"

namespace engine {

class ScreenSleepSdl : public ScreenSleep {
 public:
  void NeverSleep() override;
};

}  // namespace engine
