// The language on the screens: the main menu's button relabels the open screen at once and
// keeps the choice, a run started in English shows English from its first frame (the
// dynamic texts too), and no keyed label runs past its box in either language on any
// phone shape, measured from the laid-out glyphs.
// Relies on UiWorld, the real templates and the string tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Localization.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiWorld.h"
#include "ui/ScreenTemplates.h"

namespace aerolune::test {
namespace {

std::string Label(TestWorld& world, const std::string& path) {
  engine::GameObject* go = world.Find("Canvas/" + path);
  if (!go) return "<" + path + " missing>";
  auto* text = go->GetComponent<engine::Text>();
  return text ? text->text : "<" + path + " has no text>";
}

TEST_F(UiWorld, TheLanguageButtonRelabelsTheOpenScreenAndIsKept) {
  ASSERT_EQ(Label(*world, "Main Menu/TapToStart"), "点击开始");
  ASSERT_EQ(Label(*world, "Main Menu/Language/Label"), "中文");
  Click("Main Menu/Language");
  EXPECT_EQ(Screen(), "Main Menu") << "the button is not a tap that starts a run";
  EXPECT_EQ(engine::Localization::Instance().language(), "en");
  EXPECT_EQ(Label(*world, "Main Menu/TapToStart"), "Tap to start");
  EXPECT_EQ(Label(*world, "Main Menu/Best/Caption"), "Best");
  EXPECT_EQ(Label(*world, "Main Menu/Language/Label"), "English");
  EXPECT_EQ(engine::Preferences::Instance().GetString("Language", ""), "en");
  // The shop's tabs were made before the switch and follow it.
  Click("Main Menu/Buttons/Customize");
  ASSERT_EQ(Screen(), "Customize Screen");
  EXPECT_EQ(Label(*world, "Customize Screen/Title"), "Customize");
  Click("Customize Screen/Exit");
  Click("Main Menu/Language");
  EXPECT_EQ(Label(*world, "Main Menu/TapToStart"), "点击开始");
  EXPECT_EQ(Label(*world, "Main Menu/Language/Label"), "中文");
  EXPECT_EQ(engine::Preferences::Instance().GetString("Language", ""), "zh-Hans");
  EXPECT_TRUE(world->log().Errors().empty()) << world->log().Errors().front();
}

class EnglishWorld : public UiWorld {
 protected:
  void SetUp() override {
    options.settings = {{"ui.language", "en"}};
    UiWorld::SetUp();
  }
  void TearDown() override {
    UiWorld::TearDown();
    engine::Localization::Instance().SetLanguage(engine::Localization::kDefaultLanguage);
  }
};

TEST_F(EnglishWorld, ARunInEnglishShowsEnglishThroughout) {
  EXPECT_EQ(Label(*world, "Main Menu/TapToStart"), "Tap to start");
  RunUntilGameOver();
  EXPECT_EQ(Label(*world, "Game Over/Title"), "Game Over");
  EXPECT_EQ(Label(*world, "Game Over/Best Score"), "Best: " + std::to_string(gm->highscore));
  EXPECT_EQ(Label(*world, "Game Over/DoubleGems/Button/Label"), "Watch video");
  ui->StreakMessage(7, "完美");  // praise words are content values in Chinese
  EXPECT_EQ(ui->messageWords->text, "Perfect");
  EXPECT_TRUE(world->log().Errors().empty()) << world->log().Errors().front();
}

// Every keyed label of every screen, laid out in each language at five phone shapes.
TEST_F(UiWorld, NoKeyedLabelRunsPastItsBox) {
  auto& canvasObject = world->scene().CreateObject("FitCanvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  const struct {
    int w, h;
  } sizes[] = {{1920, 1080}, {1080, 1920}, {2400, 1080}, {1080, 2400}, {1280, 720}};
  auto& texts = engine::Localization::Instance();
  int checked = 0;
  for (const std::string& language : texts.languages()) {
    ASSERT_TRUE(texts.SetLanguage(language));
    for (size_t i = 0; i < kScreenTemplatePaths.size(); ++i) {
      const auto screenId = static_cast<ScreenTemplate>(i);
      auto prefab = engine::Resources::Load<engine::Prefab>(ScreenTemplatePath(screenId));
      ASSERT_NE(prefab, nullptr);
      engine::GameObject& screen =
          world->scene().Instantiate(prefab->root(), &canvasObject.transform());
      world->Step(1);
      std::vector<engine::LocalizedText*> keyed;
      screen.transform().Visit([&](engine::Transform& t) {
        if (auto* k = t.gameObject().GetComponent<engine::LocalizedText>()) keyed.push_back(k);
        return true;
      });
      for (const auto& size : sizes) {
        canvas.Layout(size.w, size.h);
        for (engine::LocalizedText* k : keyed) {
          auto* text = k->GetComponent<engine::Text>();
          auto* rt = k->GetComponent<engine::RectTransform>();
          if (!text || !rt || !rt->laidOut() || !k->gameObject().activeInHierarchy()) continue;
          const engine::UIRect r = rt->screenRect();
          const auto laid = text->LayoutGlyphs();
          ASSERT_FALSE(laid.glyphs.empty()) << k->key;
          float lo = 1e9f, hi = -1e9f;
          for (const auto& g : laid.glyphs) lo = std::min(lo, g.min.x), hi = std::max(hi, g.max.x);
          EXPECT_TRUE(lo >= r.x - 1.0f && hi <= r.x + r.width + 1.0f)
              << language << " " << ScreenName(screenId) << " " << size.w << "x" << size.h << ": "
              << k->key << " \"" << text->text << "\" spans " << lo << ".." << hi << " in " << r.x
              << ".." << r.x + r.width;
          ++checked;
        }
      }
      world->scene().Destroy(screen);
      world->Step(1);
    }
  }
  texts.SetLanguage(engine::Localization::kDefaultLanguage);
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace aerolune::test
