// The browser's lasting storage for the data directory: IndexedDB under emscripten's IDBFS.
// The page mounts and loads it before the game starts (aerolune.html); this side writes it back.
// Relies on the page's Module.aeroluneStorage object.
#pragma once

namespace engine {

class BrowserStorage {
 public:
  // False when the page could not load the store (private browsing, storage refused).
  static bool Available();
  // Writes the data directory back to IndexedDB now; writes that land while one is under way
  // are written by a second pass right after it.
  static void Flush();
};

}  // namespace engine
