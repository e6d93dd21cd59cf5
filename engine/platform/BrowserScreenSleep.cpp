// A screen Wake Lock for as long as the page is shown; browsers drop it when the tab is hidden.
// Relies on emscripten's EM_JS and the Screen Wake Lock API.
#include "engine/platform/BrowserScreenSleep.h"

#include <emscripten.h>

namespace engine {

namespace {
// clang-format off
EM_JS(void, aerolune_keep_screen_on, (), {
  if (!navigator.wakeLock || Module.aeroluneWakeLock) return;
  const ask = () => {
    if (document.visibilityState !== "visible") return;
    navigator.wakeLock.request("screen").then(
        (lock) => { Module.aeroluneWakeLock = lock; },
        (e) => { console.info("Screen wake lock refused: " + e.message); });
  };
  Module.aeroluneWakeLock = "asked";
  document.addEventListener("visibilitychange", ask);
  ask();
});
// clang-format on
}  // namespace

void BrowserScreenSleep::NeverSleep() {
  aerolune_keep_screen_on();
}

}  // namespace engine
