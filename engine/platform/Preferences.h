// Durable player preferences: a key-value store in prefs.sqlite3 under the data directory.
// Relies on SQLite (WAL, synchronous=FULL) so a write that returned has survived a crash.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FolderLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Every write is its own committed transaction; once SetInt/SetString returns, the value
// survives the process being killed. Failures never throw: a failed write logs an error and
// leaves the old value; a failed read logs and returns the default. Reading a key stored with
// the other type returns the default. Safe to call from several threads.
//
// At open the file is checked (integrity_check plus the expected schema). A file that SQLite
// finds damaged (corrupt, not a database, or not our table) is never overwritten or deleted: it
// is renamed, with its -wal and -shm companions, to
// prefs.sqlite3.corrupt-<UTC YYYYMMDDTHHMMSSZ> (a numeric suffix is added if that name is
// taken), an error naming both paths is logged, and a fresh store is created. A file that
// cannot be got at just now (a full disk, an I/O error) is a good file on a bad day: it stays
// where it is, the run plays on a copy of its values in memory (defaults when even they cannot
// be read) and saves nothing, which one line says. A write that meets a full disk or an I/O
// error later does the same from then on.
//
// One process owns a data folder: Open takes FolderLock on it, and a second copy of the game
// gets an in-memory store on defaults, with one line saying kOpenElsewhere.
class Preferences {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  // Opens (creating the directory and file if needed) dataDir/prefs.sqlite3. If the store
  // cannot be opened at all, an error is logged and an in-memory store is returned, so the
  // game runs without saving rather than not at all. Never returns nullptr.
  static std::unique_ptr<Preferences> Open(const std::string& dataDir);
  // A store that lives only as long as the object; for headless tools and tests.
  static std::unique_ptr<Preferences> OpenInMemory();

  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  void SetInt(const std::string& key, int value);
  int GetInt(const std::string& key, int defaultValue) const;
  void SetString(const std::string& key, const std::string& value);
  std::string GetString(const std::string& key, const std::string& defaultValue) const;
  std::string GetString(const std::string& key) const { return GetString(key, std::string()); }

  // One stored row: exactly one of the two values is set.
  struct Row {
    std::string key;
    std::optional<int64_t> intValue;
    std::optional<std::string> textValue;
    friend bool operator==(const Row&, const Row&) = default;
  };
  // Every row in key order (a recording keeps them so that its replay starts from the same
  // store). A failed read is logged and gives the rows read so far.
  std::vector<Row> Rows() const;
  // Writes every row in one committed transaction: all of them or, on a failure (logged),
  // none. A recording's start can hold many rows; one commit each would take minutes.
  bool SetRows(const std::vector<Row>& rows);

  // The store the game uses, a documented singleton. The app opens the real one at start;
  // tests install their own. Without one, an in-memory store is created on first use so
  // headless code never crashes. Replace it only while nothing else holds the reference.
  static Preferences& Instance();
  static void SetInstance(std::unique_ptr<Preferences> preferences);

 private:
  struct Statements;

  Preferences(sqlite3* db, std::string path, FolderLock lock);
  // An in-memory store holding what the file at `path` holds, or defaults when that cannot be
  // read; logs the one line that says why the file itself is not used.
  static std::unique_ptr<Preferences> CopyInMemory(const std::string& path,
                                                   const std::string& reason);
  bool Prepare();
  // Stores one value (an int when `intValue` is set, else `text`).
  void Save(const std::string& key, const int* intValue, const std::string* text);
  // Runs one write; SQLite's result code, with its message in `message` on failure.
  int Step(const std::string& key, const int* intValue, const std::string* text,
           std::string& message);
  // Swaps the file connection for an in-memory copy of its data; false when it cannot be read.
  bool MoveToMemory();
  // Steps the lookup for `key`: true with its row ready to read; false when there is none
  // or the read failed, which is logged.
  bool FindRow(sqlite3_stmt* get, const std::string& key) const;

  sqlite3* db_;
  std::string path_;
  FolderLock lock_;
  // Writes reach the file; false for in-memory stores, and once a write met a full disk.
  bool saving_ = false;
  std::unique_ptr<Statements> statements_;
  mutable std::mutex mutex_;
};

}  // namespace engine
