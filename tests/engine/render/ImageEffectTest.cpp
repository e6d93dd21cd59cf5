// The camera image-effect chain: effects run in component order, each one's
// destination is the next one's source, the last result reaches the screen,
// disabled effects and components without OnRenderImage are left out, and an
// effect that draws nothing passes the picture on. Relies on RenderFixture.
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

struct ChainLog {
  std::vector<std::string> calls;
  std::vector<const RenderTexture*> sources, destinations;
};

// Multiplies the picture by a colour; the tint shows that its output was used.
class TintEffect : public Behaviour {
 public:
  std::string label;
  ChainLog* log = nullptr;
  std::shared_ptr<Material> tint;

  void OnRenderImage(RenderTexture& src, RenderTexture& dst) override {
    log->calls.push_back(label);
    log->sources.push_back(&src);
    log->destinations.push_back(&dst);
    Graphics::Blit(src, dst, tint.get());
  }
};

class IdleEffect : public Behaviour {
 public:
  ChainLog* log = nullptr;
  void OnRenderImage(RenderTexture&, RenderTexture&) override { log->calls.push_back("idle"); }
};

class NotAnEffect : public Behaviour {
 public:
  void Update() override {}
};

class ImageEffectTest : public RenderFixture {
 protected:
  TintEffect& AddTint(Camera& cam, const char* label, Color c) {
    TintEffect& e = cam.gameObject().AddComponent<TintEffect>();
    e.label = label;
    e.log = &log;
    e.tint = MakeMaterial("Shaders/Internal/Blit", c);
    return e;
  }
  ChainLog log;
};

TEST_F(ImageEffectTest, EffectsRunInComponentOrderAndFeedEachOther) {
  Camera& cam = AddCamera({0, 0, -5}, Color::White());
  AddTint(cam, "first", Color(1.0f, 0.5f, 1.0f));
  cam.gameObject().AddComponent<NotAnEffect>();
  AddTint(cam, "disabled", Color::Black()).SetEnabled(false);
  AddTint(cam, "second", Color(0.5f, 1.0f, 1.0f));
  RenderFrame();
  SaveShot("ImageEffectChain");
  ASSERT_EQ(log.calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(log.sources[1], log.destinations[0]);
  EXPECT_NE(log.sources[0], log.destinations[0]);
  EXPECT_COLOR(At(0.5f, 0.5f), 0.5f, 0.5f, 1.0f);
  EXPECT_EQ(RenderTexture::temporariesInUse(), 0u) << "the chain hands its temporaries back";
}

TEST_F(ImageEffectTest, EffectThatDrawsNothingPassesThePictureOn) {
  Camera& cam = AddCamera({0, 0, -5}, Color::Green());
  cam.gameObject().AddComponent<IdleEffect>().log = &log;
  RenderFrame();
  EXPECT_EQ(log.calls, (std::vector<std::string>{"idle"}));
  EXPECT_COLOR(At(0.5f, 0.5f), 0.0f, 1.0f, 0.0f);
}

TEST_F(ImageEffectTest, ChainOnAViewportLandsInsideIt) {
  Camera& back = AddCamera({0, 0, -5}, Color::Black());
  back.depth = -1.0f;
  Camera& cam = AddCamera({0, 0, -5}, Color::White());
  cam.rect = {0.0f, 0.0f, 0.5f, 1.0f};
  AddTint(cam, "only", Color::Red());
  RenderFrame();
  EXPECT_COLOR(At(0.25f, 0.5f), 1.0f, 0.0f, 0.0f);
  EXPECT_COLOR(At(0.75f, 0.5f), 0.0f, 0.0f, 0.0f);
}

TEST(ImageEffectDetection, OnlyOverridersCount) {
  Scene scene;
  GameObject& go = scene.CreateObject("Camera");
  go.AddComponent<NotAnEffect>();
  go.AddComponent<IdleEffect>();
  const auto effects = FindImageEffects(go);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_NE(dynamic_cast<IdleEffect*>(effects[0]), nullptr);
}

}  // namespace
}  // namespace engine::testing
