// The screen-sleep singleton.
// Relies on ScreenSleepSdl as the default implementation (BrowserScreenSleep in the browser).
#include "engine/platform/ScreenSleep.h"

#include <mutex>

#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserScreenSleep.h"
using DefaultScreenSleep = engine::BrowserScreenSleep;
#else
#include "engine/platform/ScreenSleepSdl.h"
using DefaultScreenSleep = engine::ScreenSleepSdl;
#endif

namespace engine {

namespace {

struct SleepSlot {
  std::mutex mutex;
  std::unique_ptr<ScreenSleep> screenSleep;
};

SleepSlot& Slot() {
  static SleepSlot slot;
  return slot;
}

}  // namespace

ScreenSleep& ScreenSleep::Instance() {
  auto& slot = Slot();
  std::lock_guard lock(slot.mutex);
  if (!slot.screenSleep) slot.screenSleep = std::make_unique<DefaultScreenSleep>();
  return *slot.screenSleep;
}

void ScreenSleep::SetInstance(std::unique_ptr<ScreenSleep> screenSleep) {
  auto& slot = Slot();
  std::lock_guard lock(slot.mutex);
  slot.screenSleep = std::move(screenSleep);
}

}  // namespace engine
