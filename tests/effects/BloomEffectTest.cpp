// The bloom's level chain without a GPU: which levels are made for a source size
// and an iteration count (the first already at half size, none at full size), the order of the
// passes, the glow added onto the destination (or shown alone in debug mode), and every
// temporary handed back. Relies on the content's bloom shader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/BloomEffect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Render.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace aerolune {
namespace {

using engine::RenderTexture;

struct DrawCall {
  int pass;
  const RenderTexture* src;
  RenderTexture* dst;
  bool sourceBound;  // "_SourceTex" held a picture while the pass ran
};

// Records the passes instead of drawing them.
class RecordingBloom : public BloomEffect {
 public:
  std::vector<DrawCall> calls;

 protected:
  void Draw(const RenderTexture& src, RenderTexture& dst, Pass pass, const PixelBox&) override {
    const engine::MaterialTexture slot = bloomMaterial->TextureSlot("_SourceTex");
    calls.push_back({pass, &src, &dst, slot.renderTexture != nullptr || slot.texture != nullptr});
  }
};

class BloomEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::RegisterRenderLoaders();
    // Only this test's textures in the pool, so its size shows which levels were made.
    RenderTexture::TrimTemporaries(-1);
    bloom = &scene.CreateObject("Camera").AddComponent<RecordingBloom>();
  }

  std::vector<glm::ivec2> Run(int width, int height, int iterations, bool debug = false) {
    bloom->iterations = iterations;
    bloom->debug = debug;
    bloom->calls.clear();
    source = std::make_unique<RenderTexture>(width, height, engine::RenderTextureFormat::ARGB32, 0);
    destination = std::make_unique<RenderTexture>(width, height);
    bloom->OnRenderImage(*source, *destination);
    std::vector<glm::ivec2> levels;
    for (const DrawCall& c : bloom->calls)
      if (c.pass == BloomEffect::kThreshold || c.pass == BloomEffect::kDownSample)
        levels.push_back({c.dst->width(), c.dst->height()});
    return levels;
  }

  engine::Scene scene;
  RecordingBloom* bloom = nullptr;
  std::unique_ptr<RenderTexture> source, destination;
};

TEST_F(BloomEffectTest, LevelsHalveUntilTheIterationsOrASideBelowFourStopThem) {
  struct Case {
    const char* name;
    int width, height, iterations;
    std::vector<glm::ivec2> levels;
  };
  const std::vector<Case> cases = {
      {"no iterations", 1280, 720, 0, {{640, 360}}},
      {"one iteration", 1280, 720, 1, {{640, 360}}},
      {"three iterations", 1280, 720, 3, {{640, 360}, {320, 180}, {160, 90}}},
      {"sixteen stop at a side below 4",
       1280,
       720,
       16,
       {{640, 360}, {320, 180}, {160, 90}, {80, 45}, {40, 22}, {20, 11}, {10, 5}, {5, 2}}},
      {"too narrow to halve", 3, 100, 16, {{3, 100}}},
      {"too low to halve", 100, 3, 16, {{100, 3}}},
      {"four is halved once, by the prefilter", 4, 4, 16, {{2, 2}}},
      {"odd sizes round down", 9, 5, 16, {{4, 2}}},
      // The largest render texture makes 12 levels, so the list of 16 never overflows.
      {"the largest source", 1 << 13, 1 << 13, 40, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<glm::ivec2> levels = Run(c.width, c.height, c.iterations);
    if (c.levels.empty()) {
      ASSERT_EQ(levels.size(), 12u);
      EXPECT_EQ(levels.back(), glm::ivec2(2, 2));
    } else {
      EXPECT_EQ(levels, c.levels);
    }
    EXPECT_EQ(RenderTexture::temporariesInUse(), 0u) << "every level goes back to the pool";
    for (RenderTexture* t : bloom->textures) EXPECT_EQ(t, nullptr);
  }
}

TEST_F(BloomEffectTest, PassesGoDownThenBackUpIntoEachLevelThenCombineIntoTheDestination) {
  Run(64, 32, 3);
  const auto& calls = bloom->calls;
  ASSERT_EQ(calls.size(), 6u);
  std::vector<int> passes;
  for (const DrawCall& c : calls) passes.push_back(c.pass);
  EXPECT_EQ(passes, (std::vector<int>{0, 1, 1, 2, 2, 3}));
  EXPECT_EQ(calls[0].src, source.get());
  RenderTexture* level0 = calls[0].dst;
  RenderTexture* level1 = calls[1].dst;
  RenderTexture* level2 = calls[2].dst;
  EXPECT_EQ(calls[1].src, level0);
  EXPECT_EQ(calls[2].src, level1);
  // Going up, each level is drawn into the one below it, which keeps its own picture.
  EXPECT_EQ(calls[3].src, level2);
  EXPECT_EQ(calls[3].dst, level1);
  EXPECT_EQ(calls[4].src, level1);
  EXPECT_EQ(calls[4].dst, level0);
  EXPECT_EQ(calls[5].src, level0);
  EXPECT_EQ(calls[5].dst, destination.get());
  EXPECT_EQ(level0->depthBits(), 0);
  // The combine is the one draw at the picture's size.
  for (size_t i = 0; i + 1 < calls.size(); ++i)
    EXPECT_LT(calls[i].dst->width() * calls[i].dst->height(), 64 * 32 / 2) << "pass " << i;
}

TEST_F(BloomEffectTest, TheLastPassAddsTheGlowOntoTheDestinationOrInDebugModeReplacesIt) {
  struct Case {
    const char* name;
    bool debug;
    int lastPass;
    engine::BlendMode blend;
  };
  const Case cases[] = {
      {"combine", false, BloomEffect::kCombine, engine::BlendMode::Additive},
      {"debug", true, BloomEffect::kDebug, engine::BlendMode::Off},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(64, 64, 4, c.debug);
    ASSERT_FALSE(bloom->calls.empty());
    EXPECT_EQ(bloom->calls.back().pass, c.lastPass);
    EXPECT_EQ(bloom->calls.back().dst, destination.get());
    EXPECT_EQ(bloom->bloomShader->passes[static_cast<size_t>(c.lastPass)].blend, c.blend);
    for (const DrawCall& d : bloom->calls) {
      EXPECT_FALSE(d.sourceBound) << "pass " << d.pass << " samples only the glow levels";
      if (&d != &bloom->calls.back()) {
        EXPECT_NE(d.dst, destination.get()) << "pass " << d.pass;
      }
    }
  }
  // Adding is what lets the camera hand over its own target as source and destination.
  EXPECT_TRUE(bloom->RendersImageInPlace());
}

TEST_F(BloomEffectTest, ShaderAndMaterialAreMadeOnceAndCarryTheThreshold) {
  bloom->threshold = 0.7f;
  Run(16, 16, 2);
  ASSERT_TRUE(bloom->bloomShader);
  ASSERT_TRUE(bloom->bloomMaterial);
  EXPECT_EQ(bloom->bloomShader->passes.size(), 5u);
  EXPECT_EQ(bloom->bloomShader->passes[BloomEffect::kUpSample].blend, engine::BlendMode::Additive);
  EXPECT_FLOAT_EQ(bloom->bloomMaterial->GetFloat("_Threshold"), 0.7f);
  const auto* material = bloom->bloomMaterial.get();
  bloom->threshold = 0.4f;
  Run(16, 16, 2);
  EXPECT_EQ(bloom->bloomMaterial.get(), material);
  EXPECT_FLOAT_EQ(bloom->bloomMaterial->GetFloat("_Threshold"), 0.4f);
  EXPECT_FLOAT_EQ(BloomEffect().threshold, 1.0f);
}

}  // namespace
}  // namespace aerolune
