// Durable player preferences on SQLite: open, check, set aside a bad file, prepared UPSERTs.
// Relies on SQLite 3.24+ (UPSERT), std::filesystem for renames, WallClock for the aside name.
#include "engine/platform/Preferences.h"

#include "engine/platform/ServiceSlot.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserStorage.h"
#endif

#include <fmt/chrono.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/WallClock.h"

namespace engine {

namespace fs = std::filesystem;

struct Preferences::Statements {
  sqlite3_stmt* setInt = nullptr;
  sqlite3_stmt* setText = nullptr;
  sqlite3_stmt* get = nullptr;

  ~Statements() {
    sqlite3_finalize(setInt);
    sqlite3_finalize(setText);
    sqlite3_finalize(get);
  }
};

namespace {

// The browser's file system has no shared memory for a write-ahead log's index; a rollback
// journal is as atomic, and the page writes the folder back to IndexedDB after each commit.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "PRAGMA journal_mode=TRUNCATE";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
#endif

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
    "text_value TEXT, CHECK ((int_value IS NULL) <> (text_value IS NULL)))";

// Resets and clears the bindings on scope exit, so the cached statement never holds a read
// transaction open or a stale key between calls.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
  ~StatementUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Runs a query and collects the first column of every row as text.
bool Column(sqlite3* db, const char* sql, std::vector<std::string>& out, std::string& error) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(s, 0);
    out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(s);
  return rc == SQLITE_DONE;
}

// An empty database is fine (it is about to get the table); anything else must be exactly the
// prefs table with the expected columns, so a file written by something else is not reused.
bool SchemaIsOurs(sqlite3* db, std::string& error) {
  std::vector<std::string> tables;
  if (!Column(db,
              "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
              "ORDER BY name",
              tables, error))
    return false;
  if (tables.empty()) return true;
  if (tables != std::vector<std::string>{"prefs"}) {
    error = "unexpected tables in the file";
    return false;
  }
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid",
                         -1, &s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    return false;
  }
  std::vector<std::string> columns;
  while (sqlite3_step(s) == SQLITE_ROW) {
    columns.push_back(fmt::format(
        "{} {} {}", reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
        reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), sqlite3_column_int(s, 2)));
  }
  sqlite3_finalize(s);
  if (columns !=
      std::vector<std::string>{"key TEXT 1", "int_value INTEGER 0", "text_value TEXT 0"}) {
    error = "the prefs table has unexpected columns";
    return false;
  }
  return true;
}

bool PassesChecks(sqlite3* db, std::string& error) {
  std::vector<std::string> result;
  if (!Column(db, "PRAGMA integrity_check", result, error)) return false;
  if (result != std::vector<std::string>{"ok"}) {
    error = result.empty() ? "integrity_check returned nothing" : result.front();
    return false;
  }
  return SchemaIsOurs(db, error);
}

DbHandle OpenHandle(const std::string& path, int flags, std::string& error) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  DbHandle db(raw);
  if (rc != SQLITE_OK) {
    error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return nullptr;
  }
  // Another running copy of the game may hold the write lock briefly; wait a little, then give
  // up on that write rather than stall a frame for long.
  sqlite3_busy_timeout(raw, 500);
  return db;
}

uintmax_t FileSize(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

// Checks an existing store without changing it. SQLite deletes a -wal it considers stale when
// the last read-write connection closes, and would delete one sitting next to an empty main
// file on open; either would destroy what a bad file has to be set aside with. So the check runs
// read-only with no checkpoint on close, and a lone log is judged here before SQLite sees it.
bool ExistingStoreIsGood(const std::string& path, std::string& error) {
  std::error_code ec;
  const bool hasMain = fs::exists(path, ec);
  const bool hasLog = FileSize(path + "-wal") > 0;
  if (!hasMain && !hasLog) return true;
  if (hasLog && FileSize(path) == 0) {
    error = "a write-ahead log with no database";
    return false;
  }
  DbHandle db = OpenHandle(path, SQLITE_OPEN_READONLY, error);
  if (!db) return false;
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return PassesChecks(db.get(), error);
}

std::string CorruptSuffix() {
  const auto now = std::chrono::floor<std::chrono::seconds>(WallClock::Instance().Now());
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return fmt::format(".corrupt-{:%Y%m%dT%H%M%SZ}", tm);
}

// Why no file can be made in dir (the reason), or "" when one can.
std::string FolderWriteProblem(const std::string& dir) {
  const std::string probe = (fs::path(dir) / ".aerolune-write-probe").string();
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return "";
}

// Renames the store and its companions aside; returns the new main path, or "" on failure.
std::string SetAside(const std::string& path) {
  constexpr const char* kParts[] = {"", "-wal", "-shm", "-journal"};
  const std::string base = path + CorruptSuffix();
  std::string target = base;
  std::error_code ec;
  for (int n = 1;; ++n) {
    bool taken = false;
    for (const char* part : kParts) taken = taken || fs::exists(target + part, ec);
    if (!taken) break;
    target = base + "." + std::to_string(n);
  }
  for (const char* part : kParts) {
    if (!fs::exists(path + part, ec)) continue;
    fs::rename(path + part, target + part, ec);
    if (ec) {
      Log::Errorf("Preferences: could not move {}{} aside to {}{}: {}", path, part, target, part,
                  ec.message());
      return "";
    }
  }
  return target;
}

// What a row of the wrong kind holds, for the error line: the first value that is set.
std::string RowContents(sqlite3_stmt* row) {
  for (int column = 0; column < 2; ++column) {
    switch (sqlite3_column_type(row, column)) {
      case SQLITE_INTEGER:
        return fmt::format("the int {}", sqlite3_column_int64(row, column));
      case SQLITE_FLOAT:
        return fmt::format("the real number {}", sqlite3_column_double(row, column));
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(row, column));
        return fmt::format("the text \"{}\"", Log::Printable(std::string_view(text, size)));
      }
      case SQLITE_BLOB:
        return fmt::format("{} bytes of binary data", sqlite3_column_bytes(row, column));
      default:
        break;
    }
  }
  return "no value";
}

ServiceSlot<Preferences>& InstanceSlot() {
  static ServiceSlot<Preferences> slot;
  return slot;
}

}  // namespace

Preferences::Preferences(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)), statements_(std::make_unique<Statements>()) {}

Preferences::~Preferences() {
  statements_.reset();
  sqlite3_close_v2(db_);
}

std::unique_ptr<Preferences> Preferences::OpenInMemory() {
  std::string error;
  DbHandle db = OpenHandle(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
  if (!db || !Exec(db.get(), kCreateTable, error)) {
    // Only an allocation failure gets here; nothing sensible is left to do.
    Log::Errorf("Preferences: could not create an in-memory store: {}", error);
    std::abort();
  }
  std::unique_ptr<Preferences> prefs(new Preferences(db.release(), ":memory:"));
  if (!prefs->Prepare()) std::abort();
  return prefs;
}

std::unique_ptr<Preferences> Preferences::Open(const std::string& dataDir) {
#ifdef __EMSCRIPTEN__
  if (!BrowserStorage::Available()) {
    Log::Info(
        "Preferences: this browser keeps no storage for the page (private browsing?); "
        "playing on defaults, nothing will be saved");
    return OpenInMemory();
  }
#endif
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    Log::Errorf("Preferences: could not create {}: {}; settings will not be saved", dataDir,
                ec.message());
    return OpenInMemory();
  }
  const std::string path = (fs::path(dataDir) / kFileName).string();
  // SQLite needs the folder for its journal and every check that fails would try to move the
  // file aside: in a folder that cannot be written, say so plainly once and touch nothing.
  if (const std::string why = FolderWriteProblem(dataDir); !why.empty()) {
    Log::Errorf(
        "Preferences: progress cannot be read or saved: the folder {} cannot be written ({}); "
        "{} is left untouched and this run starts from defaults",
        dataDir, why, path);
    return OpenInMemory();
  }

  std::string error;
  if (!ExistingStoreIsGood(path, error)) {
    const std::string aside = SetAside(path);
    if (aside.empty()) return OpenInMemory();
    Log::Errorf("Preferences: {} failed its check ({}); moved it to {} and started afresh", path,
                error, aside);
  }
  DbHandle db = OpenHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
  // synchronous=FULL in WAL mode syncs the log on every commit: a write that returned is on disk.
  if (!db || !Exec(db.get(), kJournalMode, error) ||
      !Exec(db.get(), "PRAGMA synchronous=FULL", error) || !Exec(db.get(), kCreateTable, error)) {
    Log::Errorf("Preferences: could not open {}: {}; settings will not be saved", path, error);
    return OpenInMemory();
  }
  std::unique_ptr<Preferences> prefs(new Preferences(db.release(), path));
  if (!prefs->Prepare()) return OpenInMemory();
  return prefs;
}

bool Preferences::Prepare() {
  auto prepare = [this](const char* sql, sqlite3_stmt** out) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK)
      return true;
    Log::Errorf("Preferences: could not prepare a statement on {}: {}", path_, sqlite3_errmsg(db_));
    return false;
  };
  return prepare(
             "INSERT INTO prefs (key, int_value, text_value) VALUES (?1, ?2, NULL) "
             "ON CONFLICT (key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL",
             &statements_->setInt) &&
         prepare(
             "INSERT INTO prefs (key, int_value, text_value) VALUES (?1, NULL, ?2) "
             "ON CONFLICT (key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value",
             &statements_->setText) &&
         prepare("SELECT int_value, text_value FROM prefs WHERE key = ?1", &statements_->get);
}

void Preferences::Write(const std::string& key, sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) {
    Log::Errorf("Preferences: could not save '{}' to {}: {}", key, path_, sqlite3_errmsg(db_));
    return;
  }
#ifdef __EMSCRIPTEN__
  if (path_ != ":memory:") BrowserStorage::Flush();
#endif
}

void Preferences::SetInt(const std::string& key, int value) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* s = statements_->setInt;
  StatementUse use(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(s, 2, value);
  Write(key, s);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* s = statements_->setText;
  StatementUse use(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  Write(key, s);
}

bool Preferences::SetRows(const std::vector<Row>& rows) {
  std::lock_guard lock(mutex_);
  std::string error;
  if (!Exec(db_, "BEGIN IMMEDIATE", error)) {
    Log::Errorf("Preferences: could not save {} rows to {}: {}", rows.size(), path_, error);
    return false;
  }
  for (const Row& row : rows) {
    sqlite3_stmt* s = row.intValue ? statements_->setInt : statements_->setText;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
    if (row.intValue) {
      sqlite3_bind_int64(s, 2, *row.intValue);
    } else {
      const std::string& text = row.textValue ? *row.textValue : std::string();
      sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(s) != SQLITE_DONE) {
      Log::Errorf("Preferences: could not save '{}' to {}: {}; none of the {} rows were saved",
                  row.key, path_, sqlite3_errmsg(db_), rows.size());
      Exec(db_, "ROLLBACK", error);
      return false;
    }
  }
  if (!Exec(db_, "COMMIT", error)) {
    Log::Errorf("Preferences: could not save {} rows to {}: {}", rows.size(), path_, error);
    Exec(db_, "ROLLBACK", error);
    return false;
  }
#ifdef __EMSCRIPTEN__
  if (path_ != ":memory:") BrowserStorage::Flush();
#endif
  return true;
}

bool Preferences::FindRow(sqlite3_stmt* get, const std::string& key) const {
  sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(get);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE)
    Log::Errorf("Preferences: could not read '{}' from {}: {}", key, path_, sqlite3_errmsg(db_));
  return false;
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* s = statements_->get;
  StatementUse use(s);
  if (!FindRow(s, key)) return defaultValue;
  if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) {
    Log::Errorf("Preferences: '{}' holds {}, not an int; reading {}", key, RowContents(s),
                defaultValue);
    return defaultValue;
  }
  const sqlite3_int64 value = sqlite3_column_int64(s, 0);
  if (value < INT_MIN || value > INT_MAX) {
    Log::Errorf("Preferences: '{}' holds {}, which does not fit an int", key, value);
    return defaultValue;
  }
  return static_cast<int>(value);
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* s = statements_->get;
  StatementUse use(s);
  if (!FindRow(s, key)) return defaultValue;
  if (sqlite3_column_type(s, 1) != SQLITE_TEXT) {
    Log::Errorf("Preferences: '{}' holds {}, not a text; reading \"{}\"", key, RowContents(s),
                Log::Printable(defaultValue));
    return defaultValue;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 1)));
}

std::vector<Preferences::Row> Preferences::Rows() const {
  std::lock_guard lock(mutex_);
  std::vector<Row> rows;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, int_value, text_value FROM prefs ORDER BY key", -1, &s,
                         nullptr) != SQLITE_OK) {
    Log::Errorf("Preferences: could not list {}: {}", path_, sqlite3_errmsg(db_));
    sqlite3_finalize(s);
    return rows;
  }
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    Row row;
    row.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                   static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) row.intValue = sqlite3_column_int64(s, 1);
    if (sqlite3_column_type(s, 2) == SQLITE_TEXT)
      row.textValue.emplace(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                            static_cast<size_t>(sqlite3_column_bytes(s, 2)));
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE)
    Log::Errorf("Preferences: could not list {}: {}", path_, sqlite3_errmsg(db_));
  sqlite3_finalize(s);
  return rows;
}

Preferences& Preferences::Instance() {
  return InstanceSlot().Get([] { return OpenInMemory(); });
}

void Preferences::SetInstance(std::unique_ptr<Preferences> preferences) {
  InstanceSlot().Set(std::move(preferences));
}

}  // namespace engine
