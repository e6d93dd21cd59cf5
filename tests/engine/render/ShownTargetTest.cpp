// A render texture marked onlyWhenShown: its camera draws only in frames whose UI
// shows it, at the size it is shown at, in its own shape, never above its full
// size; an unmarked one is drawn every frame at its size. Relies on RenderFixture.
#include <memory>

#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

class ShownTargetTest : public RenderFixture {
 protected:
  // A camera filming yellow with a red band over its upper half into `rt`.
  void FilmInto(std::shared_ptr<RenderTexture> texture) {
    rt = std::move(texture);
    Camera& inner = AddCamera({0, 0, -5}, Color::Yellow());
    inner.gameObject().SetTag("Untagged");
    inner.orthographic = true;
    inner.orthographicSize = 1.0f;
    inner.targetTexture = rt;
    inner.cullingMask = 1u << 8;
    AddMesh("Builtin/Cube", {0, 0.5f, 0}, MakeMaterial("Shaders/Unlit", Color::Red()),
            {4.0f, 1.0f, 1.0f})
        .SetLayer(8);
    Camera& screen = AddCamera({0, 0, -5}, Color::Black());
    screen.cullingMask = 1u << 0;
  }
  // The UI shows uv [u0, u1] x [0, 1] of the texture over the screen's pixels [x0, x1] x [0, h].
  void ShowAt(float x0, float x1, float h, float u0 = 0.0f, float u1 = 1.0f) {
    ui = [=, this](UIDrawList& list) {
      UIDrawBatch b;
      b.renderTexture = rt.get();
      const glm::vec4 white(1.0f);
      b.vertices = {{{x0, 0}, {u0, 0}, white}, {{x1, 0}, {u1, 0}, white},
                    {{x1, h}, {u1, 1}, white}, {{x0, 0}, {u0, 0}, white},
                    {{x1, h}, {u1, 1}, white}, {{x0, h}, {u0, 1}, white}};
      list.batches.push_back(std::move(b));
    };
  }
  std::shared_ptr<RenderTexture> rt;
};

TEST_F(ShownTargetTest, DrawsAtTheShownSizeInItsOwnShape) {
  const struct {
    const char* name;
    float x0, x1, h, u0, u1;
    int width, height;
  } cases[] = {
      // 40 x 30 pixels for the whole picture: the height's 30 of 128 rounds up to 4/16.
      {"small box", 0, 40, 30, 0, 1, 64, 32},
      // Half of the picture across 40 pixels: the whole would take 80.
      {"zoomed in", 0, 40, 30, 0.25f, 0.75f, 80, 40},
      // Taller than wide on screen: the height asks for more than the width.
      {"tall box", 0, 20, 100, 0, 1, 208, 104},
      // Never above the size it was made with.
      {"larger than full", 0, 160, 120, 0.4f, 0.6f, 256, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene = std::make_unique<Scene>();
    auto texture = std::make_shared<RenderTexture>(256, 128);
    texture->onlyWhenShown = true;
    FilmInto(texture);
    ShowAt(c.x0, c.x1, c.h, c.u0, c.u1);
    RenderFrame();
    EXPECT_EQ(rt->width(), c.width);
    EXPECT_EQ(rt->height(), c.height);
    EXPECT_EQ(rt->fullWidth(), 256);
    EXPECT_EQ(backend->stats().camerasSkipped, 0);
  }
  // The last picture, on screen: the band on top, yellow below.
  EXPECT_COLOR(At(0.5f, 0.3f), 1.0f, 0.0f, 0.0f);
  EXPECT_COLOR(At(0.5f, 0.7f), 1.0f, 1.0f, 0.0f);
}

TEST_F(ShownTargetTest, IsNotDrawnInFramesThatDoNotShowIt) {
  auto texture = std::make_shared<RenderTexture>(64, 64);
  texture->onlyWhenShown = true;
  FilmInto(texture);
  RenderFrame();
  EXPECT_EQ(rt->drawCount, 0u);
  EXPECT_EQ(backend->stats().camerasSkipped, 1);
  EXPECT_EQ(backend->stats().cameras, 1);
  ShowAt(0, 80, 120);
  RenderFrame();
  EXPECT_GT(rt->drawCount, 0u);
  EXPECT_EQ(backend->stats().camerasSkipped, 0);
  EXPECT_COLOR(At(0.25f, 0.25f), 1.0f, 0.0f, 0.0f);
  EXPECT_COLOR(At(0.25f, 0.75f), 1.0f, 1.0f, 0.0f);
  const uint64_t drawn = rt->drawCount;
  ui = nullptr;
  RenderFrame();
  EXPECT_EQ(rt->drawCount, drawn) << "hidden again, it is left as it was";
}

TEST_F(ShownTargetTest, AnUnmarkedTargetIsDrawnEveryFrameAtItsSize) {
  FilmInto(std::make_shared<RenderTexture>(64, 32));
  RenderFrame();
  EXPECT_GT(rt->drawCount, 0u);
  ShowAt(0, 8, 8);
  RenderFrame();
  EXPECT_EQ(rt->width(), 64);
  EXPECT_EQ(rt->height(), 32);
}

}  // namespace
}  // namespace engine::testing
