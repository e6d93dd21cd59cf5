// The bloom and the image effect on the GPU: a ring with the game's glowing
// material lights up the dark around it with bloom on and not with it off, a
// gem and a ring glow in their own colours while a brightly lit wall does not,
// debug mode shows the glow alone, every pixel of the picture feeds the glow
// alike, the glow drawn over only what can glow is the glow drawn over the whole
// picture, and an image effect without a material leaves the picture as it is.
// Relies on RenderFixture (offscreen GL).
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "effects/ApplyImageEffect.h"
#include "effects/BloomEffect.h"
#include "effects/GlowArea.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderFixture.h"

namespace aerolune {
namespace {

using engine::testing::RenderFixture;

constexpr float kBackground = 0.1f;

class BloomPictureTest : public RenderFixture {
 protected:
  static constexpr int kW = kWidth, kH = kHeight;

  void BuildRing() {
    camera = &AddCamera({0, 0, -5}, engine::Color(kBackground, kBackground, kBackground));
    engine::Light& light = AddLight();
    light.transform().SetEulerAngles({45, -30, 0});
    engine::RenderSettings::Instance().ambientLight = engine::Color(0.45f, 0.47f, 0.52f);
    AddMesh("Builtin/Torus", {0, 0, 0},
            engine::Resources::Load<engine::Material>("Materials/Game/RingOuter"), glm::vec3(2.0f));
  }

  BloomEffect& AddBloom() {
    BloomEffect& bloom = camera->gameObject().AddComponent<BloomEffect>();
    bloom.iterations = 5;
    bloom.threshold = 0.45f;  // as the main camera has it
    return bloom;
  }

  float Level(int x, int y) const {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kW + x) * 4];
    return (p[0] + p[1] + p[2]) / (3.0f * 255.0f);
  }

  // Pixels showing only the clear colour that lie within `reach` pixels of the ring.
  std::vector<glm::ivec2> Halo(int reach) const {
    std::vector<glm::ivec2> out;
    auto isRing = [&](int x, int y) { return Level(x, y) > kBackground + 0.1f; };
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        if (isRing(x, y)) continue;
        bool near = false;
        for (int dy = -reach; dy <= reach && !near; ++dy)
          for (int dx = -reach; dx <= reach && !near; ++dx) {
            const int nx = x + dx, ny = y + dy;
            near = nx >= 0 && ny >= 0 && nx < kW && ny < kH && isRing(nx, ny);
          }
        if (near) out.push_back({x, y});
      }
    return out;
  }

  float Mean(const std::vector<glm::ivec2>& where) const {
    float sum = 0.0f;
    for (glm::ivec2 p : where) sum += Level(p.x, p.y);
    return where.empty() ? 0.0f : sum / static_cast<float>(where.size());
  }

  engine::Camera* camera = nullptr;
};

TEST_F(BloomPictureTest, RingGlowsIntoTheDarkAroundItWithBloomOnly) {
  BuildRing();
  RenderFrame();
  SaveShot("BloomOff");
  const std::vector<glm::ivec2> halo = Halo(4);
  ASSERT_GT(halo.size(), 50u) << "the ring is on screen";
  const float off = Mean(halo);
  EXPECT_NEAR(off, kBackground, 0.03f);

  AddBloom();
  RenderFrame();
  SaveShot("BloomOn");
  const float on = Mean(halo);
  EXPECT_GT(on, off + 0.05f) << "off " << off << ", on " << on;
  // Far from the ring the picture is untouched.
  EXPECT_NEAR(Level(2, 2), kBackground, 0.03f);
  EXPECT_EQ(engine::RenderTexture::temporariesInUse(), 0u);
}

// The bloom adds its glow in the camera's own target when it is the only effect; after another
// effect it gets separate textures and copies the picture over first. Both show the same frame.
TEST_F(BloomPictureTest, TheGlowIsTheSameInPlaceAndAfterAnotherEffect) {
  BuildRing();
  // An image effect without a material draws nothing, so the bloom after it sees the same
  // picture, but in a texture of its own.
  ApplyImageEffect& before = camera->gameObject().AddComponent<ApplyImageEffect>();
  AddBloom();
  RenderFrame();
  const std::vector<uint8_t> chained = pixels;

  before.SetEnabled(false);
  RenderFrame();
  int worst = 0;
  for (size_t i = 0; i < pixels.size(); ++i)
    if (i % 4 != 3) worst = std::max(worst, std::abs(pixels[i] - chained[i]));
  EXPECT_LE(worst, 1) << "the glow added in place differs from the one after a copy";
  EXPECT_GT(Mean(Halo(4)), kBackground + 0.05f) << "and there is a glow";
  EXPECT_EQ(engine::RenderTexture::temporariesInUse(), 0u);
}

// Regions of the picture by column: what lies in [x0, x1) and is lit above the clear colour.
struct Region {
  const char* name;
  int x0, x1;
};

TEST_F(BloomPictureTest, GemsAndRingsGlowInTheirColoursWhileALitWallDoesNot) {
  camera = &AddCamera({0, 0, -6}, engine::Color(kBackground, kBackground, kBackground));
  AddLight().transform().SetEulerAngles({20, -10, 0});
  engine::RenderSettings::Instance().ambientLight = engine::Color(0.45f, 0.47f, 0.52f);
  // A wall in the stage's brightest colour, lit head-on: bright in every channel.
  auto wall = std::make_shared<engine::Material>(
      *engine::Resources::Load<engine::Material>("Materials/Stage/GreenFade"));
  wall->SetColor(engine::Color(0.95f, 0.95f, 0.6f));
  AddMesh("Builtin/Cube", {-3.4f, 0, 0}, wall, {1.6f, 6.0f, 1.0f});
  AddMesh("Builtin/Torus", {0, 0, 0},
          engine::Resources::Load<engine::Material>("Materials/Game/RingOuter"), glm::vec3(2.0f));
  auto gem = std::make_shared<engine::Material>(
      *engine::Resources::Load<engine::Material>("Materials/Game/Gem"));
  gem->SetColor(engine::Color(0.0f, 0.9607843f, 0.9607843f));  // as a pooled gem is tinted
  AddMesh("Builtin/Sphere", {3.0f, 0, 0}, gem, {0.9f, 1.4f, 0.9f});

  const Region regions[] = {{"wall", 0, 30}, {"ring", 55, 105}, {"gem", 118, 150}};
  RenderFrame();
  SaveShot("GlowOff");
  std::vector<std::vector<glm::ivec2>> lit(3);
  std::vector<float> off(3);
  for (int r = 0; r < 3; ++r) {
    for (int y = 0; y < kH; ++y)
      for (int x = regions[r].x0; x < regions[r].x1; ++x)
        if (Level(x, y) > kBackground + 0.1f) lit[r].push_back({x, y});
    ASSERT_GT(lit[r].size(), 20u) << regions[r].name << " is on screen";
    off[r] = Mean(lit[r]);
  }
  const glm::vec4 gemHaloOff = At(0.5f * (118 + 150) / kW, 0.36f);

  AddBloom().iterations = 3;
  RenderFrame();
  SaveShot("GlowOn");
  EXPECT_NEAR(Mean(lit[0]), off[0], 0.01f) << "the lit wall stays as it is";
  EXPECT_GT(Mean(lit[1]), off[1] + 0.03f) << "the ring glows";
  EXPECT_GT(Mean(lit[2]), off[2] + 0.03f) << "the gem glows";
  // Above the gem, in the dark, its glow is cyan: green and blue, hardly any red.
  const glm::vec4 gemHalo = At(0.5f * (118 + 150) / kW, 0.36f);
  EXPECT_GT(gemHalo.g - gemHaloOff.g, 0.02f);
  EXPECT_GT(gemHalo.b - gemHaloOff.b, 0.02f);
  EXPECT_LT(gemHalo.r - gemHaloOff.r, 0.01f);
}

TEST_F(BloomPictureTest, DebugModeShowsTheGlowWithoutThePicture) {
  BuildRing();
  AddBloom().debug = true;
  RenderFrame();
  SaveShot("BloomDebug");
  // The dim clear colour is below the threshold, so it is gone; the ring's glow is not.
  EXPECT_LT(Level(2, 2), 0.02f);
  EXPECT_GT(Level(kW / 2 + 17, kH / 2), 0.05f) << "on the ring's side";
}

// Every pixel of the picture feeds the glow alike: one glowing pixel gives the same glow on
// whichever pixel of a 2 x 2 block of the first level it lies, so a thin glowing thing keeps
// its glow as it moves. With no threshold the glow is linear in what glows, so the totals
// compare directly.
TEST_F(BloomPictureTest, AGlowingPixelGlowsAlikeOnEveryPixelOfABlock) {
  constexpr int kSize = 32;
  engine::RenderTexture source(kSize, kSize, engine::RenderTextureFormat::ARGB32, 0);
  engine::RenderTexture glow(kSize, kSize, engine::RenderTextureFormat::ARGB32, 0);
  BloomEffect& bloom = scene->CreateObject("Glow").AddComponent<BloomEffect>();
  bloom.iterations = 1;
  bloom.threshold = 0.0f;
  bloom.debug = true;
  auto copy = MakeMaterial("Shaders/Internal/Blit", engine::Color::White());

  const glm::ivec2 places[] = {{16, 16}, {17, 16}, {16, 17}, {17, 17}};
  std::vector<float> totals;
  for (glm::ivec2 at : places) {
    SCOPED_TRACE(testing::Message() << "glowing pixel at " << at.x << ", " << at.y);
    std::vector<uint8_t> picture(static_cast<size_t>(kSize) * kSize * 4, 0);
    for (size_t i = 3; i < picture.size(); i += 4) picture[i] = 255;  // an opaque wall...
    uint8_t* p = &picture[(static_cast<size_t>(at.y) * kSize + at.x) * 4];
    p[0] = p[1] = p[2] = 255;
    p[3] = 0;  // ...with one pixel that glows fully
    auto texture = std::make_shared<engine::Texture>(kSize, kSize, std::move(picture));
    texture->filter = engine::TextureFilter::Nearest;
    copy->SetMainTexture(texture);
    engine::Graphics::Blit(nullptr, &source, copy.get());

    bloom.OnRenderImage(source, glow);
    const std::vector<uint8_t> out = engine::Graphics::device()->ReadPixels(glow);
    float total = 0.0f;
    for (size_t i = 0; i < out.size(); ++i)
      if (i % 4 != 3) total += out[i] / 255.0f;
    totals.push_back(total);
  }
  EXPECT_GT(totals[0], 0.2f) << "the pixel glows";
  for (size_t i = 1; i < totals.size(); ++i)
    EXPECT_NEAR(totals[i], totals[0], 0.1f * totals[0]) << "place " << i;
  EXPECT_EQ(engine::RenderTexture::temporariesInUse(), 0u);
}

TEST_F(BloomPictureTest, ImageEffectWithoutAMaterialLeavesThePictureAndWithOneTintsIt) {
  camera = &AddCamera({0, 0, -5}, engine::Color(0.8f, 0.8f, 0.8f));
  ApplyImageEffect& effect = camera->gameObject().AddComponent<ApplyImageEffect>();
  RenderFrame();
  EXPECT_COLOR(At(0.5f, 0.5f), 0.8f, 0.8f, 0.8f);
  effect.effectMaterial = MakeMaterial("Shaders/Internal/Blit", engine::Color(1.0f, 0.5f, 0.0f));
  RenderFrame();
  EXPECT_COLOR(At(0.5f, 0.5f), 0.8f, 0.4f, 0.0f);
}

// The bloom with every pass over the whole picture, as it was before it looked where things glow.
class WholePictureBloom : public BloomEffect {
 protected:
  PixelBox GlowingArea(const engine::RenderTexture& src) const override {
    return {glm::ivec2(0), glm::ivec2(src.width(), src.height())};
  }
};

enum class Covers { Nothing, Part, Whole };

struct GlowScene {
  const char* name;
  std::vector<std::pair<const char*, glm::vec3>> things;  // material, position
  Covers covers;
  engine::Color clear{kBackground, kBackground, kBackground, 1.0f};
};

void PrintTo(const GlowScene& scene, std::ostream* os) {
  *os << scene.name;
}

class GlowAreaTest : public BloomPictureTest, public ::testing::WithParamInterface<GlowScene> {};

// Drawing every pass over only the part of each level the glow can reach gives the very same
// picture as drawing them over the whole, wherever the glowing things are; with nothing glowing
// no pass is drawn at all.
TEST_P(GlowAreaTest, GivesThePictureOfTheWholeBloom) {
  const GlowScene& c = GetParam();
  camera = &AddCamera({0, 0, -5}, c.clear);
  AddLight().transform().SetEulerAngles({45, -30, 0});
  engine::RenderSettings::Instance().ambientLight = engine::Color(0.45f, 0.47f, 0.52f);
  for (const auto& [material, position] : c.things)
    AddMesh("Builtin/Torus", position, engine::Resources::Load<engine::Material>(material),
            glm::vec3(2.0f));

  const PixelBox area = GlowArea(*camera, {kW, kH}, 0.45f);
  const PixelBox whole{glm::ivec2(0), glm::ivec2(kW, kH)};
  EXPECT_EQ(area.empty()    ? Covers::Nothing
            : area == whole ? Covers::Whole
                            : Covers::Part,
            c.covers)
      << "area " << area.min.x << "," << area.min.y << " to " << area.max.x << "," << area.max.y;

  BloomEffect& limited = AddBloom();
  RenderFrame();
  const std::vector<uint8_t> seen = pixels;
  limited.SetEnabled(false);
  WholePictureBloom& reference = camera->gameObject().AddComponent<WholePictureBloom>();
  reference.iterations = limited.iterations;
  reference.threshold = limited.threshold;
  RenderFrame();
  size_t differing = 0;
  for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != seen[i];
  EXPECT_EQ(differing, 0u) << "values that differ from the whole bloom's";
  EXPECT_EQ(engine::RenderTexture::temporariesInUse(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, GlowAreaTest,
    ::testing::Values(
        GlowScene{"RingInTheMiddle", {{"Materials/Game/RingOuter", {0, 0, 0}}}, Covers::Part},
        GlowScene{"RingHalfOffTheLeftEdge",
                  {{"Materials/Game/RingOuter", {-4.2f, 0.5f, 0}}},
                  Covers::Part},
        GlowScene{"RingAndGemApart",
                  {{"Materials/Game/RingOuter", {-2.5f, 1, 2}}, {"Materials/Game/Gem", {2, -1, 0}}},
                  Covers::Part},
        GlowScene{"RingAroundTheCamera", {{"Materials/Game/RingOuter", {0, 0, -5}}}, Covers::Whole},
        GlowScene{
            "RingBehindTheCamera", {{"Materials/Game/RingOuter", {0, 0, -12}}}, Covers::Nothing},
        GlowScene{"OnlyAWallThatDoesNotGlow",
                  {{"Materials/Stage/GreenFade", {0, 0, 0}}},
                  Covers::Nothing},
        // The game clears to a dim colour with a low alpha: it could glow, but too dimly.
        GlowScene{"RingOnTheGamesDimClear",
                  {{"Materials/Game/RingOuter", {0, 0, 0}}},
                  Covers::Part,
                  {0.05f, 0.12f, 0.06f, 1.0f / 6.0f}},
        GlowScene{"AClearBrightEnoughToGlow",
                  {{"Materials/Game/RingOuter", {1, 0, 0}}},
                  Covers::Whole,
                  {0.9f, 0.8f, 0.9f, 0.0f}}),
    [](const ::testing::TestParamInfo<GlowScene>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aerolune
