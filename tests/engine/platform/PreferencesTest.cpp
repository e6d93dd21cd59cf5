// Tests for the SQLite preference store: values, types, persistence, bad files, failed writes.
// Relies on a temporary data folder, a FixedClock for the set-aside name and raw sqlite3 access.
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>

#include <climits>
#include <functional>

#include "engine/platform/FixedClock.h"
#include "engine/platform/FolderLock.h"
#include "tests/engine/platform/FaultyVfs.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

using engine::testing::DiskFaults;
using engine::testing::FaultyVfs;
using engine::testing::LogCapture;
using engine::testing::ReadBytes;
using engine::testing::TempDir;
using engine::testing::WriteBytes;
namespace fs = std::filesystem;

// 2021-03-04 05:06:07 UTC, so the set-aside name is known in advance.
constexpr std::chrono::seconds kFixedNow{1614834367};
// The name is the store's file name, ".corrupt-" and the UTC second. A log beside the store takes
// the same name with "-wal" at its end.
constexpr const char* kAsideName = "prefs.sqlite3.corrupt-20210304T050607Z";

// Gives each test an empty folder, a log capture and a wall clock stopped at kFixedNow. One folder
// has one owning store at a time, so tests that reopen a store close the earlier one first, by a
// block, reset() or a temporary.
class PreferencesTest : public ::testing::Test {
 public:
  void SetUp() override {
    WallClock::SetInstance(
        std::make_unique<FixedClock>(std::chrono::system_clock::time_point(kFixedNow)));
  }
  void TearDown() override { WallClock::SetInstance(nullptr); }

  std::string PrefsPath() const { return dir / Preferences::kFileName; }

  // Runs SQL on the store's file through a separate connection.
  void RawExec(const std::string& path, const std::string& sql) {
    // sqlite3_open creates a missing file, so this also serves to build a database from nothing.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before it is freed and the connection closed before the result is
    // asserted, because a failing ASSERT returns at once and would leave the connection open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
  }

  TempDir dir;
  LogCapture log;
};

TEST_F(PreferencesTest, ValuesRoundTripAndSurviveReopening) {
  // Quotes, a semicolon, a comment mark, a newline and a two-byte UTF-8 letter: text that would
  // break or change a statement if it were pasted into SQL. It is used both as a value and as a
  // key.
  const std::string awkward = "it's \"quoted\"; DROP TABLE prefs; --\n\xc3\xa9";
  {
    auto prefs = Preferences::Open(dir.Path().string());
    EXPECT_EQ(prefs->GetInt("best", 7), 7);
    EXPECT_EQ(prefs->GetString("name", "pilot"), "pilot");
    EXPECT_EQ(prefs->GetString("name"), "");

    prefs->SetInt("best", 120);
    prefs->SetInt("best", 140);  // an update, not a second row
    prefs->SetInt("min", INT_MIN);
    prefs->SetInt("max", INT_MAX);
    prefs->SetString("name", awkward);
    prefs->SetString("empty", "");
    prefs->SetString(awkward, "key with awkward text");
    EXPECT_EQ(prefs->GetInt("best", 0), 140);
  }
  auto prefs = Preferences::Open(dir.Path().string());
  EXPECT_EQ(prefs->GetInt("best", 0), 140);
  EXPECT_EQ(prefs->GetInt("min", 0), INT_MIN);
  EXPECT_EQ(prefs->GetInt("max", 0), INT_MAX);
  EXPECT_EQ(prefs->GetString("name"), awkward);
  // A stored empty string is a value of its own, so the default must not replace it.
  EXPECT_EQ(prefs->GetString("empty", "default"), "");
  EXPECT_EQ(prefs->GetString(awkward), "key with awkward text");
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PreferencesTest, ReadingTheOtherTypeGivesTheDefault) {
  auto prefs = Preferences::Open(dir.Path().string());
  prefs->SetInt("count", 3);
  // Text made of digits is still text: GetInt must not convert "12".
  prefs->SetString("label", "12");
  EXPECT_EQ(prefs->GetString("count", "none"), "none");
  EXPECT_EQ(prefs->GetInt("label", -5), -5);

  // Changing a key's type replaces the old value instead of keeping both.
  prefs->SetString("count", "three");
  EXPECT_EQ(prefs->GetInt("count", -1), -1);
  EXPECT_EQ(prefs->GetString("count"), "three");
  prefs->SetInt("label", 12);
  EXPECT_EQ(prefs->GetString("label", "gone"), "gone");
  EXPECT_EQ(prefs->GetInt("label", 0), 12);
}

// A value of the other kind reads as the default, with one error line that names the key and
// what it holds (outside bytes escaped).
TEST_F(PreferencesTest, AValueOfTheWrongKindIsLoggedOnceAndReadsAsTheDefault) {
  struct Case {
    const char* row;  // (key, int_value, text_value)
    bool asInt;
    const char* expected;
  };
  // SQLite lets a column hold other kinds than its declared one, so int_value can carry 2.5, text
  // or a blob. X'00ff' is two bytes, and char(27) is the escape character that the log must show
  // as \x1b.
  const Case cases[] = {
      {"('Highscore', NULL, 'abc')", true, "'Highscore' holds the text \"abc\", not an int"},
      {"('Gems', 2.5, NULL)", true, "'Gems' holds the real number 2.5, not an int"},
      {"('Gems', 'many', NULL)", true, "'Gems' holds the text \"many\", not an int"},
      {"('Gems', X'00ff', NULL)", true, "'Gems' holds 2 bytes of binary data, not an int"},
      {"('Highscore', NULL, char(27) || '[2J')", true, "holds the text \"\\x1b[2J\""},
      {"('ParseConfig', 7, NULL)", false, "'ParseConfig' holds the int 7, not a text"},
      {"('ParseConfig', NULL, X'0102')", false, "'ParseConfig' holds 2 bytes of binary data"},
  };
  // The temporary store closes at the end of this statement, which frees the folder for the loop.
  Preferences::Open(dir.Path().string());  // makes the file and its table
  for (const Case& c : cases) {
    RawExec(PrefsPath(), "DELETE FROM prefs; INSERT INTO prefs VALUES " + std::string(c.row));
    auto prefs = Preferences::Open(dir.Path().string());
    // Clearing after the open means that the single error counted below comes from the read
    // itself.
    log.Sink().Clear();
    // Cuts the key out of the row text: in "('Highscore', ..." the name starts at index 2 and the
    // next quote is at 11, so the length is 11 - 2 = 9.
    const std::string key = std::string(c.row).substr(2, std::string(c.row).find('\'', 2) - 2);
    if (c.asInt)
      EXPECT_EQ(prefs->GetInt(key, 20), 20) << c.row;
    else
      EXPECT_EQ(prefs->GetString(key, "def"), "def") << c.row;
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u) << c.row;
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
  }
}

TEST_F(PreferencesTest, FileUsesWalAndTheDocumentedTable) {
  // Neither "nested" nor "data" exists yet, so Open has to create the whole path.
  auto prefs = Preferences::Open((dir.Path() / "nested" / "data").string());
  prefs->SetInt("a", 1);
  prefs->SetString("b", "x");

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.Path() / "nested" / "data" / Preferences::kFileName).c_str(), &db),
            SQLITE_OK);
  // Returns the first column of the first row as text, copied before finalize ends the life of
  // SQLite's pointer. No row gives "", so a lookup that finds nothing fails its comparison below.
  auto text = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK);
    std::string out;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return out;
  };
  EXPECT_EQ(text("PRAGMA journal_mode"), "wal");
  // Exactly one table: Open sets aside a store that holds others, as the PrefsPlusAnotherTable
  // case shows.
  EXPECT_EQ(text("SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "1");
  EXPECT_EQ(text("SELECT int_value FROM prefs WHERE key = 'a' AND text_value IS NULL"), "1");
  EXPECT_EQ(text("SELECT text_value FROM prefs WHERE key = 'b' AND int_value IS NULL"), "x");
  // The table itself refuses a row with both or neither value.
  EXPECT_NE(
      sqlite3_exec(db, "INSERT INTO prefs VALUES ('both', 1, 'x')", nullptr, nullptr, nullptr),
      SQLITE_OK);
  EXPECT_NE(sqlite3_exec(db, "INSERT INTO prefs VALUES ('neither', NULL, NULL)", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

struct BadFileCase {
  const char* name;
  // Writes the bad file at path. It gets the fixture so that it can build real databases with
  // RawExec.
  std::function<void(PreferencesTest&, const std::string& path)> make;
};

class PreferencesBadFileTest : public PreferencesTest,
                               public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PreferencesBadFileTest, IsSetAsideUntouchedAndAFreshStoreCreated) {
  GetParam().make(*this, PrefsPath());
  // A failed ASSERT inside make returns only from the function it stands in, so the test has to
  // stop here itself.
  if (HasFatalFailure()) return;
  // The log is written after make, when no connection is open any more that could use or remove
  // it. It must move with its database, byte for byte.
  WriteBytes(PrefsPath() + "-wal", "stale log bytes");
  const std::string original = ReadBytes(PrefsPath());
  ASSERT_FALSE(original.empty());

  auto prefs = Preferences::Open(dir.Path().string());

  const fs::path aside = dir.Path() / kAsideName;
  ASSERT_TRUE(fs::exists(aside));
  EXPECT_EQ(ReadBytes(aside), original);
  EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "stale log bytes");
  // One line reports the whole event and names both the old path and the new one.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.ErrorContains(PrefsPath()));
  EXPECT_TRUE(log.ErrorContains(aside.string()));

  // The fresh store is real and on disk, not the in-memory fallback.
  prefs->SetInt("after", 9);
  // Closing first makes the next open read from the disk; an in-memory fallback would lose the 9
  // here.
  prefs.reset();
  EXPECT_EQ(Preferences::Open(dir.Path().string())->GetInt("after", 0), 9);
  EXPECT_EQ(log.Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesBadFileTest,
    ::testing::Values(
        BadFileCase{"Garbage",
                    [](PreferencesTest&, const std::string& path) {
                      // 512 pieces of 17 bytes give 8704 bytes, far more than SQLite's 100-byte
                      // header, so the file is refused for its content and not for being short.
                      std::string bytes;
                      for (int i = 0; i < 512; ++i) bytes += "not a database \x01\xff";
                      WriteBytes(path, bytes);
                    }},
        BadFileCase{"OtherSchema",
                    [](PreferencesTest& t, const std::string& path) {
                      // A sound database that belongs to something else: it has no prefs table at
                      // all.
                      t.RawExec(path,
                                "CREATE TABLE scores (name TEXT, points INTEGER);"
                                "INSERT INTO scores VALUES ('ace', 9000);");
                    }},
        BadFileCase{"PrefsTableWithOtherColumns",
                    [](PreferencesTest& t, const std::string& path) {
                      // The table name matches but the columns do not, so looking for the name
                      // alone would accept this file.
                      t.RawExec(path,
                                "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT);"
                                "INSERT INTO prefs VALUES ('a', 'b');");
                    }},
        BadFileCase{"PrefsPlusAnotherTable",
                    [](PreferencesTest& t, const std::string& path) {
                      // The column names match here, yet a second table is enough for the store
                      // not to count as ours.
                      t.RawExec(path,
                                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value "
                                "INTEGER, text_value TEXT); CREATE TABLE extra (x);");
                    }},
        BadFileCase{"TruncatedDatabase",
                    [](PreferencesTest& t, const std::string& path) {
                      // 2000 rows of 100 random bytes make about 200 KB over many pages, so that
                      // cutting the file in half loses whole pages.
                      t.RawExec(path,
                                "CREATE TABLE filler (x); WITH RECURSIVE n(i) AS (SELECT 1 "
                                "UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO "
                                "filler SELECT randomblob(100) FROM n;");
                      // Without a finished database there is nothing to cut.
                      if (::testing::Test::HasFatalFailure()) return;
                      const std::string bytes = ReadBytes(path);
                      // The half that stays still begins with a valid header, so the file looks
                      // like a database until its missing pages are noticed.
                      WriteBytes(path, bytes.substr(0, bytes.size() / 2));
                    }}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

// The fixed clock gives both files the same time stamp, so only the added ".1" keeps the second
// from replacing the first.
TEST_F(PreferencesTest, SecondBadFileInTheSameSecondDoesNotOverwriteTheFirst) {
  WriteBytes(PrefsPath(), std::string(4096, 'A'));
  Preferences::Open(dir.Path().string()).reset();
  WriteBytes(PrefsPath(), std::string(4096, 'B'));
  Preferences::Open(dir.Path().string()).reset();

  EXPECT_EQ(ReadBytes(dir.Path() / kAsideName), std::string(4096, 'A'));
  EXPECT_EQ(ReadBytes(dir.Path() / (std::string(kAsideName) + ".1")), std::string(4096, 'B'));
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(PreferencesTest, LogWithoutADatabaseIsSetAsideNotDeleted) {
  // SQLite takes an empty file for a new database, which makes the log beside it the only thing
  // worth keeping. Both files have to move.
  WriteBytes(PrefsPath(), "");
  WriteBytes(PrefsPath() + "-wal", "orphaned log");
  auto prefs = Preferences::Open(dir.Path().string());
  EXPECT_EQ(ReadBytes(dir.Path() / (std::string(kAsideName) + "-wal")), "orphaned log");
  EXPECT_TRUE(fs::exists(dir.Path() / kAsideName));
  EXPECT_EQ(log.Errors().size(), 1u);
}

// A folder that cannot be written: as root only the immutable flag stops writes, otherwise the
// folder's mode does. Returns the command that undoes it, or "" when neither could be set.
std::string MakeUnwritable(const fs::path& folder) {
  const std::string quoted = "'" + folder.string() + "'";
  // chattr fails without the privilege or on a file system that lacks the flag, and the mode is
  // tried next. Either way only the folder is locked: nothing can be created, renamed or removed
  // in it, but files already there keep their own permissions, so the test compares the store's
  // bytes as well as the names.
  if (std::system(("chattr +i " + quoted + " 2>/dev/null").c_str()) == 0)
    return "chattr -i " + quoted;
  // Root is not held back by mode bits, so for root a chmod would lock nothing.
  if (::geteuid() != 0 && ::chmod(folder.c_str(), 0555) == 0) return "chmod 0755 " + quoted;
  return "";
}

TEST_F(PreferencesTest, AReadOnlyFolderIsReportedPlainlyOnceAndItsStoreLeftAlone) {
  {
    auto prefs = Preferences::Open(dir.Path().string());
    prefs->SetInt("Gems", 55);
  }
  // The store is closed by now, so its log has been merged and the main file alone holds the
  // value.
  const std::string before = ReadBytes(PrefsPath());
  const std::string undo = MakeUnwritable(dir.Path());
  if (undo.empty()) GTEST_SKIP() << "cannot make a folder unwritable here";
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path()))
      names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to make the two lists
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto namesBefore = listing();
  {
    auto prefs = Preferences::Open(dir.Path().string());
    EXPECT_EQ(prefs->GetInt("Gems", 20), 20);  // runs on defaults
    prefs->SetInt("Gems", 30);                 // and carries on
    EXPECT_EQ(prefs->GetInt("Gems", 20), 30);
  }
  // The errors and the names are gathered while the folder is still locked, and the lock is undone
  // before the remaining ASSERTs. A failure there would otherwise leave a folder that TempDir
  // cannot delete.
  const auto errors = log.Errors();
  const auto namesAfter = listing();
  EXPECT_EQ(ReadBytes(PrefsPath()), before);
  ASSERT_EQ(std::system(undo.c_str()), 0);
  EXPECT_EQ(namesAfter, namesBefore);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("progress cannot be read or saved: the folder " + dir.Path().string() +
                           " cannot be written"),
            std::string::npos)
      << errors[0];
  // A folder that cannot be written is no sign of a bad store, so the line must not speak of
  // setting it aside.
  EXPECT_EQ(errors[0].find("aside"), std::string::npos) << errors[0];
}

// A full or failing disk says nothing about the store: it stays where it is, untouched, and the
// run plays on what could be read of it, in memory, saying so in one line.
TEST_F(PreferencesTest, ADiskThatFailsLeavesAGoodStoreInPlaceAndPlaysOnInMemory) {
  struct Case {
    const char* name;
    DiskFaults faults;
    int gemsRead;      // what the run sees: the stored 55, or the default 20
    const char* says;  // part of the one error line
  };
  // The first three cases are met while the store opens, the last only when SetInt runs. "its 2
  // stored" counts the two values written below, Gems and SkinsUnlocked. Only the read fault hides
  // them, so only that case plays on the default 20.
  const Case cases[] = {
      {"a full disk: no room for the log's index either",
       {.write = SQLITE_FULL, .sharedMap = SQLITE_FULL},
       55,
       "cannot be used just now"},
      {"the log's index cannot be mapped", {.sharedMap = SQLITE_IOERR_SHMSIZE}, 55, "its 2 stored"},
      {"reads fail", {.read = SQLITE_IOERR_READ}, 20, "plays on defaults and saves nothing"},
      {"only writes fail, first met by a write",
       {.write = SQLITE_FULL},
       55,
       "database or disk is full; this run keeps its values in memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder, so nothing left by the one before can count.
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    // Each temporary store closes at the end of its statement; the second open would otherwise
    // find the folder in use, and the bytes read below could miss values still in the log.
    Preferences::Open(dir.Path().string())->SetInt("Gems", 55);
    Preferences::Open(dir.Path().string())->SetString("SkinsUnlocked", "0");
    const std::string before = ReadBytes(PrefsPath());
    log.Sink().Clear();
    {
      // Declared before prefs and so destroyed after it: the store closes its files while the
      // wrapper and its faults still exist.
      FaultyVfs vfs(c.faults);
      auto prefs = Preferences::Open(dir.Path().string());
      EXPECT_EQ(prefs->GetInt("Gems", 20), c.gemsRead);
      prefs->SetInt("Gems", 60);
      prefs->SetInt("Highscore", 7);
      EXPECT_EQ(prefs->GetInt("Gems", 20), 60) << "the run goes on with what it earns";
      EXPECT_EQ(prefs->GetInt("Highscore", 0), 7);
    }
    const auto errors = log.Errors();
    // Two values are set, yet one line must cover the whole run; later writes go to memory without
    // a further error.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(PrefsPath()), std::string::npos) << errors[0];
    // Together these show that the failing run neither wrote to the store nor took it for a
    // corrupt one.
    EXPECT_EQ(ReadBytes(PrefsPath()), before);
    EXPECT_FALSE(fs::exists(dir.Path() / kAsideName));
    // Once the disk is well again, the store is as it was.
    auto prefs = Preferences::Open(dir.Path().string());
    EXPECT_EQ(prefs->GetInt("Gems", 0), 55);
    EXPECT_EQ(prefs->GetInt("Highscore", 0), 0);
    // The capture was not cleared after the faulty run, so a count of 1 means that the healthy
    // reopening logged nothing.
    EXPECT_EQ(log.Errors().size(), 1u);
  }
}

// One copy of the game owns a data folder at a time; a second one in says so once and plays on
// defaults, leaving the first one's progress alone, and the folder is free again once the
// first store closes.
TEST_F(PreferencesTest, ASecondStoreOnAFolderInUsePlaysOnDefaultsAndSavesNothing) {
  auto first = Preferences::Open(dir.Path().string());
  first->SetInt("Highscore", 900);
  {
    auto second = Preferences::Open(dir.Path().string());
    // The default and not 900: the second store does not even read the folder. What it sets lives
    // in its own memory, as the 100 below shows.
    EXPECT_EQ(second->GetInt("Highscore", 0), 0);
    second->SetInt("Highscore", 100);
    EXPECT_EQ(second->GetInt("Highscore", 0), 100);
  }
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  // rfind with position 0 can match only at the start, so this tests that the line begins with
  // kOpenElsewhere.
  EXPECT_EQ(errors[0].rfind(kOpenElsewhere, 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find(dir.Path().string()), std::string::npos) << errors[0];
  EXPECT_EQ(first->GetInt("Highscore", 0), 900);
  first->SetInt("Highscore", 950);
  // Closing the first store gives the folder up; the next open must then see 950, not the 100 that
  // the second store held.
  first.reset();

  auto later = Preferences::Open(dir.Path().string());
  EXPECT_EQ(later->GetInt("Highscore", 0), 950);
  later->SetInt("Highscore", 990);
  later.reset();
  EXPECT_EQ(Preferences::Open(dir.Path().string())->GetInt("Highscore", 0), 990);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(PreferencesTest, FailedWriteIsLoggedAndTheGameCarriesOn) {
  auto prefs = Preferences::Open(dir.Path().string());
  prefs->SetInt("lives", 3);

  // Another connection holding the write lock makes our write fail after the busy timeout.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(PrefsPath().c_str(), &other), SQLITE_OK);
  // With a write-ahead log an exclusive transaction keeps out other writers but not readers, so
  // the store can still read its old value below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  prefs->SetInt("lives", 4);
  EXPECT_TRUE(log.ErrorContains("lives"));
  // A write refused by a lock is dropped and the stored 3 stays. This differs from a full disk,
  // where the run keeps the new value in memory.
  EXPECT_EQ(prefs->GetInt("lives", 0), 3);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The same store object must write again once the lock is gone, without being reopened.
  prefs->SetInt("lives", 5);
  EXPECT_EQ(prefs->GetInt("lives", 0), 5);
}

TEST_F(PreferencesTest, UnusableFolderFallsBackToMemory) {
  // No folder can be created beneath a regular file, so Open has no place for a store. It must
  // still return a usable object, never null.
  WriteBytes(dir.Path() / "file", "x");  // a file where the folder should be
  auto prefs = Preferences::Open((dir.Path() / "file" / "data").string());
  ASSERT_NE(prefs, nullptr);
  EXPECT_FALSE(log.Errors().empty());
  prefs->SetString("k", "v");
  EXPECT_EQ(prefs->GetString("k"), "v");
}

TEST_F(PreferencesTest, InstanceIsUsableWithoutSetupAndReplaceable) {
  // After a null instance, Instance() must still hand out a store that keeps values between calls.
  Preferences::SetInstance(nullptr);
  Preferences::Instance().SetInt("headless", 1);
  EXPECT_EQ(Preferences::Instance().GetInt("headless", 0), 1);

  Preferences::SetInstance(Preferences::Open(dir.Path().string()));
  // The new folder is empty, so 0 shows that nothing was carried over from the instance before.
  EXPECT_EQ(Preferences::Instance().GetInt("headless", 0), 0);
  // The global store is dropped here because it would otherwise outlive the fixture's folder and
  // reach into later tests.
  Preferences::SetInstance(nullptr);
}

}  // namespace
}  // namespace engine
