// The device's screen-sleep setting, as an interface with a process-wide instance.
// Relies on ScreenSleepSdl for the desktop; tests install a recording fake with SetInstance.
#pragma once

#include <memory>

namespace engine {

class ScreenSleep {
 public:
  virtual ~ScreenSleep() = default;

  // Keeps the screen from dimming or locking for as long as the game runs.
  virtual void NeverSleep() = 0;

  // The game's screen, a documented singleton; the desktop one by default.
  static ScreenSleep& Instance();
  // nullptr restores the default.
  static void SetInstance(std::unique_ptr<ScreenSleep> screenSleep);
};

}  // namespace engine
