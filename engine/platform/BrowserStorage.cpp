// IndexedDB write-back of the data directory, one pass at a time.
// Relies on the page's Module.aeroluneStorage (app/web/store.js).
#include "engine/platform/BrowserStorage.h"

#include <emscripten.h>

namespace engine {

namespace {
// clang-format off
EM_JS(int, aerolune_storage_available, (), {
  return Module.aeroluneStorage && Module.aeroluneStorage.mode === "kept" ? 1 : 0;
});

EM_JS(void, aerolune_storage_flush, (), {
  const s = Module.aeroluneStorage;
  if (s) s.flush();
});
// clang-format on
}  // namespace

bool BrowserStorage::Available() {
  return aerolune_storage_available() != 0;
}

void BrowserStorage::Flush() {
  aerolune_storage_flush();
}

}  // namespace engine
