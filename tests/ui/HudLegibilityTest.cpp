// The HUD's gem count drawn by offscreen GL over a white flash (a ring passing under it): its
// outline keeps dark pixels around the white digits, which vanish into the white without it.
// Relies on the shipped Global template, the game's registration and SDL's offscreen driver.
#include <gtest/gtest.h>

#include <memory>

#include "app/Registration.h"
#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/render/WindowBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "tests/support/OffscreenGl.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Counts {
  int dark = 0;    // luminance below 0.35: the rim
  int bright = 0;  // above 0.9: the digits and the white behind them
};

class HudLegibility : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(engine::ContentRoot());
    aerolune::RegisterEverything();
    engine::Time::Reset();
    engine::WindowCallbacks callbacks;
    callbacks.buildUI = [this](engine::UIDrawList& list) {
      engine::Canvas::BuildFrame(*scene, kWidth, kHeight, list);
    };
    backend = engine::WindowBackend::Create({kWidth, kHeight, false}, std::move(callbacks));
    if (!backend) GTEST_SKIP() << "no GL context can be made here";
  }
  void TearDown() override {
    scene.reset();
    backend.reset();
  }

  // The gem overlay over a white screen; the pixels inside the gem count's box.
  Counts DrawGemCount(bool outlined) {
    engine::GameObject& canvas = scene->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& flash = scene->CreateObject("Flash", &canvas.transform());
    flash.AddComponent<engine::RectTransform>().SetStretch();
    flash.AddComponent<engine::Image>().color = engine::Color::White();
    auto overlay = engine::Resources::Load<engine::Prefab>("Prefabs/UI/Global");
    EXPECT_NE(overlay, nullptr);
    if (!overlay) return {};
    engine::GameObject& global = scene->Instantiate(overlay->root(), &canvas.transform());
    engine::Transform* total = global.transform().Find("GemCounter/GemTotal");
    EXPECT_NE(total, nullptr);
    if (!total) return {};
    auto* label = total->gameObject().GetComponent<engine::RichText>();
    label->text = "888";
    if (!outlined) label->outlineColor.a = 0.0f;

    scene->Frame(1.0f / 60.0f);
    engine::Canvas::LayoutAll(*scene, kWidth, kHeight);
    backend->Render(*scene);
    const std::vector<uint8_t> pixels = backend->ReadScreen();
    const engine::UIRect box =
        total->gameObject().GetComponent<engine::RectTransform>()->screenRect();
    Counts counts;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
        const float luminance = (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
        counts.dark += luminance < 0.35f;
        counts.bright += luminance > 0.9f;
      }
    return counts;
  }

  engine::testing::OffscreenGl gl;
  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
  std::unique_ptr<engine::WindowBackend> backend;
};

TEST_F(HudLegibility, TheGemCountKeepsADarkRimOverWhite) {
  const Counts outlined = DrawGemCount(true);
  // Three digits of about 40 px each carry a rim of a few hundred dark pixels.
  EXPECT_GT(outlined.dark, 300);
  EXPECT_GT(outlined.bright, 0);
  scene = std::make_unique<engine::Scene>();
  // The same label without its rim is white on white: nothing for the eye to hold on to.
  const Counts plain = DrawGemCount(false);
  EXPECT_EQ(plain.dark, 0);
}

}  // namespace
