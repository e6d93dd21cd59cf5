// A recording's saved preferences reach an empty store in one transaction: every row as
// written, in one commit rather than one per row (which took minutes for a large store).
// Relies on GoogleTest, Replay's ApplyRecordedPreferences and a store in a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Replay.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Preferences.h"

namespace aerolune {
namespace {

namespace fs = std::filesystem;

TEST(RecordedPreferences, ManyRowsGoInOneCommit) {
  const fs::path dir = fs::temp_directory_path() / ("aerolune-prefs-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  constexpr int kRows = 1500;
  std::string text = "version " AEROLUNE_VERSION "\n";
  for (int i = 0; i < kRows; ++i)
    text +=
        "pref Key" + std::to_string(i) + (i % 2 ? " int " + std::to_string(i) : " text v") + "\n";
  const engine::InputScript script = engine::InputScript::Parse(text, "rec.txt");
  {
    auto store = engine::Preferences::Open(dir.string());
    ApplyRecordedPreferences(script, *store);
    const auto rows = store->Rows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(kRows));
    EXPECT_EQ(store->GetInt("Key7", 0), 7);
    EXPECT_EQ(store->GetString("Key8"), "v");
    // Each commit appends at least a page to the write-ahead log, which keeps a thousand of them
    // before it starts over: a commit per row would leave it megabytes long.
    const auto log = fs::file_size(dir / "prefs.sqlite3-wal");
    EXPECT_LT(log, 512u * 1024u) << "the write-ahead log holds " << log << " bytes";
  }
  fs::remove_all(dir);
}

// A store that already holds exactly the recording's rows is the start it wants, whatever order
// the recording lists them in.
TEST(RecordedPreferences, AStoreHoldingTheSameRowsInAnyOrderIsTheRightStart) {
  const engine::InputScript script = engine::InputScript::Parse(
      "version " AEROLUNE_VERSION "\npref b int 1\npref a text x\n", "rec.txt");
  auto store = engine::Preferences::OpenInMemory();
  ApplyRecordedPreferences(script, *store);
  EXPECT_NO_THROW(ApplyRecordedPreferences(script, *store));
  EXPECT_EQ(store->GetString("a"), "x");
  store->SetInt("b", 2);
  EXPECT_THROW(ApplyRecordedPreferences(script, *store), std::runtime_error);
}

}  // namespace
}  // namespace aerolune
