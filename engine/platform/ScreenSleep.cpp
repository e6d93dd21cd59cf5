// The screen-sleep singleton.
// Relies on ScreenSleepSdl as the default implementation (BrowserScreenSleep in the browser).
#include "engine/platform/ScreenSleep.h"

#include "engine/platform/ServiceSlot.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserScreenSleep.h"
using DefaultScreenSleep = engine::BrowserScreenSleep;
#else
#include "engine/platform/ScreenSleepSdl.h"
using DefaultScreenSleep = engine::ScreenSleepSdl;
#endif

namespace engine {

namespace {

ServiceSlot<ScreenSleep>& Slot() {
  static ServiceSlot<ScreenSleep> slot;
  return slot;
}

}  // namespace

ScreenSleep& ScreenSleep::Instance() {
  return Slot().Get([] { return std::make_unique<DefaultScreenSleep>(); });
}

void ScreenSleep::SetInstance(std::unique_ptr<ScreenSleep> screenSleep) {
  Slot().Set(std::move(screenSleep));
}

}  // namespace engine
