// The content fingerprint changes with any byte, name or file of the content and with
// nothing else (the order files are listed in, the notes beside them, another copy), and
// names a file it cannot read. Relies on GoogleTest and a small content folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/content/ContentFingerprint.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ContentFingerprintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("aerolune-print-" + std::to_string(::getpid()));
    fs::remove_all(root);
    Make(root);
  }
  void TearDown() override { fs::remove_all(root); }
  static void Put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static void Make(const fs::path& at) {
    Put(at / "Scenes/Main.json", R"({"roots": []})");
    Put(at / "Settings/Game.json", R"({"a": 1})");
    Put(at / "Audio/clip.ogg", std::string("Og\0gS", 5));
  }
  fs::path root;
};

TEST_F(ContentFingerprintTest, AnyChangeToTheContentChangesItAndNothingElseDoes) {
  const std::string original = ContentFingerprint(root.string());
  EXPECT_EQ(original.size(), 16u);
  EXPECT_EQ(original, ContentFingerprint(root.string()));

  struct Case {
    const char* name;
    std::function<void(const fs::path&)> change;
    bool changes;
  };
  const Case cases[] = {
      {"OneByte", [](const fs::path& r) { Put(r / "Settings/Game.json", R"({"a": 2})"); }, true},
      {"ABinaryByte",
       [](const fs::path& r) { Put(r / "Audio/clip.ogg", std::string("Og\0gT", 5)); }, true},
      {"ARename",
       [](const fs::path& r) { fs::rename(r / "Audio/clip.ogg", r / "Audio/clip2.ogg"); }, true},
      // Bytes moved from one file's end to the next file's start keep the concatenation.
      {"BytesMovedAcrossFiles",
       [](const fs::path& r) {
         Put(r / "Audio/clip.ogg", std::string("Og\0g", 4));
         Put(r / "Scenes/Main.json", std::string("S") + R"({"roots": []})");
       },
       true},
      {"AFileAdded", [](const fs::path& r) { Put(r / "Prefabs/New.json", "{}"); }, true},
      {"AnEmptyFileAdded", [](const fs::path& r) { Put(r / "Prefabs/Empty.json", ""); }, true},
      {"ANoteChanged", [](const fs::path& r) { Put(r / "Scenes/README.md", "what it does"); },
       false},
      {"AnEmptyFolder", [](const fs::path& r) { fs::create_directories(r / "Empty"); }, false},
  };
  for (const Case& c : cases) {
    fs::remove_all(root);
    Make(root);
    c.change(root);
    EXPECT_EQ(ContentFingerprint(root.string()) != original, c.changes) << c.name;
  }

  // Another copy, its files written in another order, reads the same.
  const fs::path copy = root.string() + "-copy";
  fs::remove_all(copy);
  Put(copy / "Audio/clip.ogg", std::string("Og\0gS", 5));
  Put(copy / "Settings/Game.json", R"({"a": 1})");
  Put(copy / "Scenes/Main.json", R"({"roots": []})");
  fs::remove_all(root);
  Make(root);
  EXPECT_EQ(ContentFingerprint(copy.string()), original);
  fs::remove_all(copy);
}

TEST_F(ContentFingerprintTest, AFileThatCannotBeReadIsNamed) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  ::chmod((root / "Audio/clip.ogg").c_str(), 0);
  try {
    ContentFingerprint(root.string());
    ADD_FAILURE() << "an unreadable file was left out";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("clip.ogg"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine
