// The URL-opener singleton.
// Relies on UrlOpenerSdl as the default implementation.
#include "engine/platform/UrlOpener.h"

#include <mutex>

#include "engine/platform/UrlOpenerSdl.h"

namespace engine {

namespace {

struct OpenerSlot {
  std::mutex mutex;
  std::unique_ptr<UrlOpener> opener;
};

OpenerSlot& Slot() {
  static OpenerSlot slot;
  return slot;
}

}  // namespace

UrlOpener& UrlOpener::Instance() {
  auto& slot = Slot();
  std::lock_guard lock(slot.mutex);
  if (!slot.opener) slot.opener = std::make_unique<UrlOpenerSdl>();
  return *slot.opener;
}

void UrlOpener::SetInstance(std::unique_ptr<UrlOpener> opener) {
  auto& slot = Slot();
  std::lock_guard lock(slot.mutex);
  slot.opener = std::move(opener);
}

}  // namespace engine
