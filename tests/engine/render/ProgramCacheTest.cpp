// Shader programs kept between starts: a window given a folder keeps the driver's binary of
// every program it links, a later window loads them and draws the same picture, and a kept
// binary that is damaged, cut short or another program's is compiled again and replaced.
// Relies on the offscreen window backend and the source content's Standard shader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/render/ProgramCache.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

class ProgramCacheTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    fs::remove_all(folder);
    if (!ProgramCache(folder.string()).enabled())
      GTEST_SKIP() << "this driver offers no program binary format";
  }
  void TearDown() override {
    RenderFixture::TearDown();
    fs::remove_all(folder);
  }

  // A new window on the folder, as a new start would make, drawing a lit orange cube (and an
  // unlit one aside); the colour at the middle.
  glm::vec4 DrawWithNewWindow() {
    scene = std::make_unique<Scene>();
    backend.reset();
    backend = WindowBackend::Create({kWidth, kHeight, false}, {}, folder.string());
    if (!backend) return glm::vec4(-1.0f);
    AddCamera({0, 0, -5}, Color::Blue());
    AddLight();
    RenderSettings::Instance().ambientLight = Color(0.1f, 0.1f, 0.1f);
    AddMesh("Builtin/Cube", {0, 0, 0}, MakeMaterial("Shaders/Standard", Color(1.0f, 0.5f, 0.0f)));
    // A second program, off to the side, so one kept file can hold another's binary.
    AddMesh("Builtin/Cube", {2.5f, 1.5f, 0}, MakeMaterial("Shaders/Unlit", Color::White()),
            glm::vec3(0.5f));
    RenderFrame();
    return At(0.5f, 0.5f);
  }

  // Each kept file and its inode: a file written again is renamed into place, a new inode.
  std::map<std::string, ino_t> Kept() const {
    std::map<std::string, ino_t> out;
    for (const auto& e : fs::directory_iterator(folder)) {
      struct stat st {};
      if (stat(e.path().c_str(), &st) == 0) out[e.path().filename().string()] = st.st_ino;
    }
    return out;
  }

  const fs::path folder =
      fs::temp_directory_path() / ("aerolune-programs-" + std::to_string(::getpid()));
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(ProgramCacheTest, ALaterWindowLoadsTheKeptProgramsAndDrawsTheSamePicture) {
  const glm::vec4 compiled = DrawWithNewWindow();
  EXPECT_COLOR(compiled, 1.0f, 0.55f, 0.0f);
  const auto kept = Kept();
  ASSERT_FALSE(kept.empty()) << "the first window keeps what it linked";
  EXPECT_TRUE(std::none_of(kept.begin(), kept.end(), [](const auto& k) {
    return k.first.find(".part") != std::string::npos;
  })) << "no half-written file is left";

  const glm::vec4 loaded = DrawWithNewWindow();
  EXPECT_COLOR(loaded, 1.0f, 0.55f, 0.0f);
  EXPECT_EQ(Kept(), kept) << "every program was loaded, none compiled and written again";
}

TEST_F(ProgramCacheTest, AKeptBinaryThatCannotBeUsedIsCompiledAgainAndReplaced) {
  struct Case {
    const char* name;
    // Turns every kept file's bytes into what the next start finds.
    std::function<std::string(const std::string& bytes, const std::string& another)> damage;
  };
  const Case cases[] = {
      {"empty", [](const std::string&, const std::string&) { return std::string(); }},
      {"cut short",
       [](const std::string& b, const std::string&) { return b.substr(0, b.size() / 2); }},
      {"noise",
       [](const std::string& b, const std::string&) { return std::string(b.size(), '\x5a'); }},
      {"the driver's bytes damaged",
       [](std::string b, const std::string&) {
         for (size_t i = b.size() - b.size() / 4; i < b.size(); ++i)
           b[i] = static_cast<char>(~b[i]);
         return b;
       }},
      {"another program's", [](const std::string&, const std::string& other) { return other; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    DrawWithNewWindow();
    auto kept = Kept();
    ASSERT_GE(kept.size(), 2u);
    std::map<std::string, std::string> bytes;
    for (const auto& [name, inode] : kept) bytes[name] = ReadAll(folder / name);
    for (auto it = bytes.begin(); it != bytes.end(); ++it) {
      const auto next = std::next(it) == bytes.end() ? bytes.begin() : std::next(it);
      WriteAll(folder / it->first, c.damage(it->second, next->second));
    }
    kept = Kept();

    EXPECT_COLOR(DrawWithNewWindow(), 1.0f, 0.55f, 0.0f);
    const auto replaced = Kept();
    for (const auto& [name, inode] : kept) {
      ASSERT_TRUE(replaced.count(name)) << name;
      EXPECT_NE(replaced.at(name), inode) << name << " was written again";
    }
    // What replaced them loads.
    EXPECT_COLOR(DrawWithNewWindow(), 1.0f, 0.55f, 0.0f);
    EXPECT_EQ(Kept(), replaced);
  }
}

}  // namespace
}  // namespace engine::testing
