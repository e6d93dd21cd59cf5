// A SQLite file system for tests that fails on purpose: it passes everything to the real one
// except the operations a full or failing disk refuses. Relies on sqlite3_vfs.
#pragma once

#include <sqlite3.h>

namespace engine::testing {

// What the disk refuses; SQLITE_OK lets the operation through.
struct DiskFaults {
  int read = SQLITE_OK;       // every read of a main database file
  int write = SQLITE_OK;      // every write, truncate and sync of any file
  int sharedMap = SQLITE_OK;  // mapping the shared-memory index of a write-ahead log
};

// Becomes SQLite's default file system while it lives (so code that opens databases by name
// meets the faults) and gives the real one back when destroyed. The faults can change between
// calls; one instance at a time.
class FaultyVfs {
 public:
  explicit FaultyVfs(DiskFaults faults = {});
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  DiskFaults faults;

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
};

}  // namespace engine::testing
