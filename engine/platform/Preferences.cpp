// Durable player preferences on SQLite: open, check, set aside a damaged file, play on a copy in
// memory when the disk fails, prepared UPSERTs. Relies on SQLite 3.24+ (UPSERT, backup),
// std::filesystem for renames, WallClock for the aside name and FolderLock for the folder.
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

// Why something failed, and whether SQLite itself said so: `code` is SQLite's result code, or
// SQLITE_OK when the file was read fine and judged by what it holds.
struct Problem {
  std::string text;
  int code = SQLITE_OK;

  // Only a file whose bytes are bad is set aside. A full disk or an I/O error says nothing
  // about the file, which may be perfectly good once the disk is.
  bool Damaged() const {
    const int primary = code & 0xff;
    return code == SQLITE_OK || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  }
  void FromDb(sqlite3* db) {
    text = sqlite3_errmsg(db);
    code = sqlite3_extended_errcode(db);
  }
};

// The errors after which a file store stops writing and plays on in memory.
bool IsDiskProblem(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY;
}

bool Exec(sqlite3* db, const char* sql, Problem& problem) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  problem.text = message ? message : sqlite3_errmsg(db);
  problem.code = sqlite3_extended_errcode(db);
  if (problem.code == SQLITE_OK) problem.code = rc;
  sqlite3_free(message);
  return false;
}

// Runs a query and collects the first column of every row as text.
bool Column(sqlite3* db, const char* sql, std::vector<std::string>& out, Problem& problem) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
    problem.FromDb(db);
    sqlite3_finalize(s);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(s, 0);
    out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  if (rc != SQLITE_DONE) problem.FromDb(db);
  sqlite3_finalize(s);
  return rc == SQLITE_DONE;
}

// An empty database is fine (it is about to get the table); anything else must be exactly the
// prefs table with the expected columns, so a file written by something else is not reused.
bool SchemaIsOurs(sqlite3* db, Problem& problem) {
  std::vector<std::string> tables;
  if (!Column(db,
              "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
              "ORDER BY name",
              tables, problem))
    return false;
  if (tables.empty()) return true;
  if (tables != std::vector<std::string>{"prefs"}) {
    problem = {"unexpected tables in the file", SQLITE_OK};
    return false;
  }
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid",
                         -1, &s, nullptr) != SQLITE_OK) {
    problem.FromDb(db);
    sqlite3_finalize(s);
    return false;
  }
  std::vector<std::string> columns;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    columns.push_back(fmt::format(
        "{} {} {}", reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
        reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), sqlite3_column_int(s, 2)));
  }
  if (rc != SQLITE_DONE) {
    problem.FromDb(db);
    sqlite3_finalize(s);
    return false;
  }
  sqlite3_finalize(s);
  if (columns !=
      std::vector<std::string>{"key TEXT 1", "int_value INTEGER 0", "text_value TEXT 0"}) {
    problem = {"the prefs table has unexpected columns", SQLITE_OK};
    return false;
  }
  return true;
}

bool PassesChecks(sqlite3* db, Problem& problem) {
  std::vector<std::string> result;
  if (!Column(db, "PRAGMA integrity_check", result, problem)) return false;
  if (result != std::vector<std::string>{"ok"}) {
    problem = {result.empty() ? "integrity_check returned nothing" : result.front(), SQLITE_OK};
    return false;
  }
  return SchemaIsOurs(db, problem);
}

DbHandle OpenHandle(const std::string& path, int flags, Problem& problem) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  DbHandle db(raw);
  if (rc != SQLITE_OK) {
    problem.text = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    problem.code = raw ? sqlite3_extended_errcode(raw) : rc;
    return nullptr;
  }
  // Only one copy of the game writes a folder (FolderLock); this covers an outside reader such
  // as a backup holding the file for a moment.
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
bool ExistingStoreIsGood(const std::string& path, Problem& problem) {
  std::error_code ec;
  const bool hasMain = fs::exists(path, ec);
  const bool hasLog = FileSize(path + "-wal") > 0;
  if (!hasMain && !hasLog) return true;
  if (hasMain && !fs::is_regular_file(path, ec)) {
    problem = {"not a regular file", SQLITE_OK};
    return false;
  }
  if (hasLog && FileSize(path) == 0) {
    problem = {"a write-ahead log with no database", SQLITE_OK};
    return false;
  }
  DbHandle db = OpenHandle(path, SQLITE_OPEN_READONLY, problem);
  if (!db) return false;
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return PassesChecks(db.get(), problem);
}

// A read-only URI for the file that reads the main file alone, with no -shm: what is left when
// the shared-memory index cannot be made (a full disk). Right only when there is no log.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#')
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else
      uri += c;
  }
  return uri + "?immutable=1";
}

// Copies the whole database behind `source` into `target`; false (problem set) when a page of it
// cannot be read.
bool CopyDatabase(sqlite3* source, sqlite3* target, Problem& problem) {
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
  if (!backup) {
    problem.FromDb(target);
    return false;
  }
  const int rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (rc == SQLITE_DONE) return true;
  problem.code = rc;
  problem.text = sqlite3_errstr(rc);
  if (sqlite3_extended_errcode(source) == rc) problem.text = sqlite3_errmsg(source);
  return false;
}

// A database in memory with what the file holds, checked; null when it cannot be read whole.
DbHandle ReadIntoMemory(const std::string& path, Problem& problem) {
  DbHandle memory = OpenHandle(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, problem);
  if (!memory) return nullptr;
  auto readWith = [&](const std::string& name, int flags) {
    DbHandle file = OpenHandle(name, SQLITE_OPEN_READONLY | flags, problem);
    if (!file) return false;
    sqlite3_db_config(file.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return CopyDatabase(file.get(), memory.get(), problem);
  };
  if (!readWith(path, 0)) {
    if (FileSize(path + "-wal") > 0 || !readWith(ImmutableUri(path), SQLITE_OPEN_URI))
      return nullptr;
  }
  if (!PassesChecks(memory.get(), problem)) return nullptr;
  return memory;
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

Preferences::Preferences(sqlite3* db, std::string path, FolderLock lock)
    : db_(db),
      path_(std::move(path)),
      lock_(std::move(lock)),
      saving_(path_ != ":memory:"),
      statements_(std::make_unique<Statements>()) {}

Preferences::~Preferences() {
  statements_.reset();
  sqlite3_close_v2(db_);
}

std::unique_ptr<Preferences> Preferences::OpenInMemory() {
  Problem problem;
  DbHandle db = OpenHandle(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, problem);
  if (!db || !Exec(db.get(), kCreateTable, problem)) {
    // Only an allocation failure gets here; nothing sensible is left to do.
    Log::Errorf("Preferences: could not create an in-memory store: {}", problem.text);
    std::abort();
  }
  std::unique_ptr<Preferences> prefs(new Preferences(db.release(), ":memory:", FolderLock()));
  if (!prefs->Prepare()) std::abort();
  return prefs;
}

std::unique_ptr<Preferences> Preferences::CopyInMemory(const std::string& path,
                                                       const std::string& reason) {
  Problem problem;
  DbHandle copy = ReadIntoMemory(path, problem);
  if (!copy || !Exec(copy.get(), kCreateTable, problem)) {
    Log::Errorf(
        "Preferences: {} cannot be used just now ({}); it is left as it is, and this run plays "
        "on defaults and saves nothing (its values could not be read: {})",
        path, reason, problem.text);
    return OpenInMemory();
  }
  std::unique_ptr<Preferences> prefs(new Preferences(copy.release(), ":memory:", FolderLock()));
  if (!prefs->Prepare()) return OpenInMemory();
  Log::Errorf(
      "Preferences: {} cannot be used just now ({}); it is left as it is, and this run plays on "
      "its {} stored values in memory and saves nothing",
      path, reason, prefs->Rows().size());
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
  // Two copies writing one store would each undo the other's progress: the second one in plays
  // on defaults. The lock is taken before the check, so no copy sets aside a file in use.
  std::string lockError;
  FolderLock lock = FolderLock::Take(dataDir, lockError);
  if (lock.outcome() == FolderLock::Outcome::InUse) {
    Log::Errorf("{} (another running copy of the game has {} open)", kOpenElsewhere, dataDir);
    return OpenInMemory();
  }
  if (lock.outcome() == FolderLock::Outcome::Failed)
    Log::Errorf(
        "Preferences: cannot lock the data folder ({}); a second copy of the game "
        "would not be kept from writing it",
        lockError);

  Problem problem;
  if (!ExistingStoreIsGood(path, problem)) {
    if (!problem.Damaged()) return CopyInMemory(path, problem.text);
    const std::string aside = SetAside(path);
    if (aside.empty()) return OpenInMemory();
    Log::Errorf("Preferences: {} failed its check ({}); moved it to {} and started afresh", path,
                problem.text, aside);
  }
  DbHandle db = OpenHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, problem);
  // synchronous=FULL in WAL mode syncs the log on every commit: a write that returned is on disk.
  if (!db || !Exec(db.get(), kJournalMode, problem) ||
      !Exec(db.get(), "PRAGMA synchronous=FULL", problem) ||
      !Exec(db.get(), kCreateTable, problem)) {
    db.reset();
    return CopyInMemory(path, problem.text);
  }
  std::unique_ptr<Preferences> prefs(new Preferences(db.release(), path, std::move(lock)));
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

int Preferences::Step(const std::string& key, const int* intValue, const std::string* text,
                      std::string& message) {
  sqlite3_stmt* s = intValue ? statements_->setInt : statements_->setText;
  StatementUse use(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (intValue)
    sqlite3_bind_int(s, 2, *intValue);
  else
    sqlite3_bind_text(s, 2, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_DONE) message = sqlite3_errmsg(db_);
  return rc;
}

bool Preferences::MoveToMemory() {
  Problem problem;
  DbHandle memory = OpenHandle(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, problem);
  if (!memory || !CopyDatabase(db_, memory.get(), problem)) return false;
  statements_ = std::make_unique<Statements>();
  sqlite3_close_v2(db_);
  db_ = memory.release();
  saving_ = false;
  return Prepare();
}

void Preferences::Save(const std::string& key, const int* intValue, const std::string* text) {
  std::lock_guard lock(mutex_);
  std::string message;
  const int rc = Step(key, intValue, text, message);
  if (rc == SQLITE_DONE) {
#ifdef __EMSCRIPTEN__
    if (saving_) BrowserStorage::Flush();
#endif
    return;
  }
  // A full disk fails every write after this one too: rather than a line per write and values
  // that lag behind the game, the run goes on in memory, as it does when the disk is full at
  // start, and says so once.
  if (saving_ && IsDiskProblem(rc) && MoveToMemory()) {
    std::string again;
    Step(key, intValue, text, again);
    Log::Errorf(
        "Preferences: could not save '{}' to {}: {}; this run keeps its values in memory from "
        "now on and saves nothing",
        key, path_, message);
    return;
  }
  Log::Errorf("Preferences: could not save '{}' to {}: {}", key, path_, message);
}

void Preferences::SetInt(const std::string& key, int value) {
  Save(key, &value, nullptr);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  Save(key, nullptr, &value);
}

bool Preferences::SetRows(const std::vector<Row>& rows) {
  std::lock_guard lock(mutex_);
  Problem problem;
  if (!Exec(db_, "BEGIN IMMEDIATE", problem)) {
    Log::Errorf("Preferences: could not save {} rows to {}: {}", rows.size(), path_, problem.text);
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
      Exec(db_, "ROLLBACK", problem);
      return false;
    }
  }
  if (!Exec(db_, "COMMIT", problem)) {
    Log::Errorf("Preferences: could not save {} rows to {}: {}", rows.size(), path_, problem.text);
    Exec(db_, "ROLLBACK", problem);
    return false;
  }
#ifdef __EMSCRIPTEN__
  if (saving_) BrowserStorage::Flush();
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
