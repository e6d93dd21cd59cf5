// PNG textures: sized from the header at load, decoded at the first read of
// their pixels, and a file that cannot be decoded then is logged by name and
// reads as transparent; render textures' JSON and its onlyWhenShown flag.
// Relies on Resources, stb_image_write and LogCapture.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/render/Render.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class TextureLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(::testing::TempDir()) /
           ("aerolune_textures_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root / "Textures");
    RegisterRenderLoaders();
    Resources::SetRoot(root.string());
  }
  void TearDown() override {
    Resources::SetRoot("");
    fs::remove_all(root);
  }
  // A 3 x 2 picture whose pixel (x, y) is (x * 80, y * 100, 7, 255 - x).
  fs::path WritePng(const std::string& name) {
    std::vector<uint8_t> px;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        px.insert(px.end(), {static_cast<uint8_t>(x * 80), static_cast<uint8_t>(y * 100), 7,
                             static_cast<uint8_t>(255 - x)});
    const fs::path file = root / "Textures" / (name + ".png");
    EXPECT_TRUE(stbi_write_png(file.c_str(), 3, 2, 4, px.data(), 3 * 4));
    return file;
  }
  fs::path root;
};

TEST_F(TextureLoadTest, LoadReadsTheSizeAndDecodesAtTheFirstRead) {
  WritePng("Dot");
  auto t = Resources::Load<Texture>("Textures/Dot");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  EXPECT_FALSE(t->decoded());
  const std::vector<uint8_t>& px = t->pixels();
  EXPECT_TRUE(t->decoded());
  ASSERT_EQ(px.size(), 3u * 2u * 4u);
  // Pixel (2, 1), the last one: the rows run top first.
  EXPECT_EQ(std::vector<uint8_t>(px.end() - 4, px.end()), (std::vector<uint8_t>{160, 100, 7, 253}));
  EXPECT_EQ(t->version(), 1u) << "decoding is not a change of pixels";
}

TEST_F(TextureLoadTest, CopiesAndRegionsOfAnUndecodedPictureSeeItsPixels) {
  WritePng("Dot");
  auto t = Resources::Load<Texture>("Textures/Dot");
  const Texture copy(*t);
  EXPECT_EQ(copy.pixels(), t->pixels());
  auto u = Resources::Load<Texture>("Textures/Dot");  // the cached one, now decoded
  EXPECT_EQ(u, t);
  WritePng("Other");
  auto o = Resources::Load<Texture>("Textures/Other");
  const uint8_t red[4] = {255, 0, 0, 255};
  o->SetRegion(0, 0, 1, 1, red);
  EXPECT_EQ(std::vector<uint8_t>(o->pixels().begin(), o->pixels().begin() + 8),
            (std::vector<uint8_t>{255, 0, 0, 255, 80, 0, 7, 254}))
      << "the rest of the picture is the file's";
}

TEST_F(TextureLoadTest, AFileThatIsNoPictureFailsAtLoadNamingIt) {
  for (const std::string& bytes : {std::string(), std::string("not a picture at all")}) {
    std::ofstream(root / "Textures/Bad.png", std::ios::binary) << bytes;
    Resources::ClearCache();
    try {
      Resources::Load<Texture>("Textures/Bad");
      FAIL() << "loaded '" << bytes << "'";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "content/Textures/Bad.png");
      EXPECT_NE(std::string(e.what()).find("cannot decode PNG"), std::string::npos) << e.what();
    }
  }
}

// The header was sound at load, the file is not when the picture is first drawn.
TEST_F(TextureLoadTest, ADecodeThatFailsLaterIsLoggedAndReadsTransparent) {
  const fs::path file = WritePng("Dot");
  auto t = Resources::Load<Texture>("Textures/Dot");
  fs::resize_file(file, 40);  // the header stays, the picture data goes
  aerolune::test::LogCapture log;
  const std::vector<uint8_t>& px = t->pixels();
  EXPECT_EQ(px, std::vector<uint8_t>(3 * 2 * 4, 0));
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.Contains("content/Textures/Dot.png: cannot decode PNG"));
  t->pixels();
  EXPECT_EQ(log.Errors().size(), 1u) << "one failure, one line";
}

TEST_F(TextureLoadTest, RenderTexturesReadWhetherTheyAreDrawnOnlyWhenShown) {
  const struct {
    const char* json;
    bool onlyWhenShown;
    const char* error;
  } cases[] = {
      {R"({"width": 64, "height": 32, "onlyWhenShown": true})", true, ""},
      {R"({"width": 64, "height": 32, "onlyWhenShown": false})", false, ""},
      {R"({"width": 64, "height": 32})", false, ""},
      {R"({"width": 64, "onlyWhenShown": "yes"})", false, "onlyWhenShown: expected boolean"},
  };
  fs::create_directories(root / "RenderTextures");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::ofstream(root / "RenderTextures/Shot.json") << c.json;
    Resources::ClearCache();
    try {
      auto rt = Resources::Load<RenderTexture>("RenderTextures/Shot");
      ASSERT_NE(rt, nullptr);
      EXPECT_STREQ(c.error, "");
      EXPECT_EQ(rt->onlyWhenShown, c.onlyWhenShown);
      EXPECT_EQ(rt->fullWidth(), 64);
    } catch (const ContentError& e) {
      EXPECT_EQ(e.path() + ": " + e.message(), c.error);
      EXPECT_EQ(e.file(), "content/RenderTextures/Shot.json");
    }
  }
}

}  // namespace
}  // namespace engine
