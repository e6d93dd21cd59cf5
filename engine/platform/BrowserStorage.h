// The browser's lasting storage for the data directory: IndexedDB, owned by one tab at a time.
// The page loads it before the game starts (app/web/store.js); this side asks for write-backs.
// Relies on the page's Module.aeroluneStorage object.
#pragma once

namespace engine {

class BrowserStorage {
 public:
  // False when the page could not load the store (private browsing, storage refused); the page
  // has then said so, and nothing outlives it.
  static bool Available();
  // Writes the data directory back to IndexedDB now; writes that land while one is under way
  // are written by a second pass right after it.
  static void Flush();
};

}  // namespace engine
