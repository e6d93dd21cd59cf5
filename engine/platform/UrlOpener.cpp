// The URL-opener singleton.
// Relies on UrlOpenerSdl as the default implementation.
#include "engine/platform/UrlOpener.h"

#include "engine/platform/ServiceSlot.h"

#include "engine/platform/UrlOpenerSdl.h"

namespace engine {

namespace {

ServiceSlot<UrlOpener>& Slot() {
  static ServiceSlot<UrlOpener> slot;
  return slot;
}

}  // namespace

UrlOpener& UrlOpener::Instance() {
  return Slot().Get([] { return std::make_unique<UrlOpenerSdl>(); });
}

void UrlOpener::SetInstance(std::unique_ptr<UrlOpener> opener) {
  Slot().Set(std::move(opener));
}

}  // namespace engine
