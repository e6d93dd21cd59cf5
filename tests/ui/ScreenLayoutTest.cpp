// Every screen template laid out on phones held sideways and upright (16:9, 20:9, 9:16,
// 1080x2340) and on a 3:4 tablet, bare and notched: its key elements exist (the menu's 3D
// preview among them), lie wholly inside the safe area,
// do not cover one another, and stay clear of the gem counter that is drawn
// above every screen.
// Relies on UiWorld for the real templates and a canvas of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/UiWorld.h"
#include "ui/Gameover.h"
#include "ui/ScreenTemplates.h"

namespace aerolune::test {
namespace {

struct ScreenCase {
  ScreenTemplate screen;
  // Elements that must show; those marked apart must not overlap each other.
  std::vector<std::string> apart;
  std::vector<std::string> present;
};

const std::vector<ScreenCase>& Cases() {
  static const std::vector<ScreenCase> cases = {
      {ScreenTemplate::MainMenu,
       {"Title", "Best", "TapToStart", "Buttons", "Panel", "Preview", "Language"},
       {"Buttons/Settings", "Buttons/Customize", "Buttons/Leaderboards", "Panel/StartTimeDisplay",
        "Panel/RingToggle", "Best/Value"}},
      {ScreenTemplate::GameScreen,
       {"Score", "PauseButton", "RingMessage"},
       {"RingMessage/Word", "RingMessage/Number"}},
      {ScreenTemplate::GameOver,
       {"Title", "Card", "Revive", "DoubleGems", "TapHint"},
       {"Score", "Best Score", "Revive/Timer", "Revive/Button", "DoubleGems/Button",
        "DoubleGems/GemsCollected"}},
      {ScreenTemplate::Pause, {"Title", "Resume", "Caption"}, {}},
      {ScreenTemplate::Continue, {"Title", "Resume", "Caption"}, {}},
      {ScreenTemplate::Confirmation, {"Panel"}, {"Panel/Confirm", "Panel/Cancel", "Panel/Message"}},
      {ScreenTemplate::RateUs,
       {"Dialog"},
       {"Dialog/Buttons/Accept", "Dialog/Buttons/Decline", "Dialog/Title"}},
      {ScreenTemplate::Customize,
       {"Title", "Exit", "Tabs", "Page BODY", "Preview"},
       {"Page BODY/Content"}},
      {ScreenTemplate::Leaderboard,
       {"Back", "Title", "Tabs", "Board"},
       {"Tabs/AllTime", "Tabs/Week", "Tabs/Day", "Board/List", "Board/Message", "Board/Footer"}},
  };
  return cases;
}

// A screen's name is read by the summary, the autopilot and scripted clicks; the template's root
// carries the same name, so a click path that starts with it finds the screen.
TEST_F(UiWorld, EveryListedScreenTemplateLoadsUnderItsOwnName) {
  for (size_t i = 0; i < kScreenTemplatePaths.size(); ++i) {
    const ScreenTemplate screen = static_cast<ScreenTemplate>(i);
    auto prefab = engine::Resources::Load<engine::Prefab>(ScreenTemplatePath(screen));
    ASSERT_NE(prefab, nullptr) << ScreenTemplatePath(screen);
    EXPECT_EQ(prefab->root().name(), ScreenName(screen)) << ScreenTemplatePath(screen);
  }
}

bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class ScreenLayout : public UiWorld {
 protected:
  engine::RectTransform* Element(engine::GameObject& root, const std::string& path) {
    engine::Transform* t = root.transform().Find(path);
    return t ? t->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  }
};

TEST_F(ScreenLayout, KeyElementsFitLandscapeAndPortrait) {
  auto& canvasObject = world->scene().CreateObject("LayoutCanvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  auto global = engine::Resources::Load<engine::Prefab>(UIManager::kGlobalPath);
  engine::GameObject& overlay =
      world->scene().Instantiate(global->root(), &canvasObject.transform());
  const struct {
    int w, h;
  } sizes[] = {{1920, 1080}, {1080, 1920}, {2400, 1080}, {1080, 2400},
               {1280, 720},  {1080, 2340}, {1536, 2048}, {768, 1024}};
  // Each size bare, then with a notch on the top of the phone held upright and a gesture bar
  // at its bottom, which sideways become the left and right edges.
  const auto notch = [](int w, int h) {
    return h > w ? engine::SafeInsets{0, 130, 0, 60} : engine::SafeInsets{130, 0, 60, 40};
  };
  for (const ScreenCase& c : Cases()) {
    const std::string name(ScreenName(c.screen));
    auto prefab = engine::Resources::Load<engine::Prefab>(ScreenTemplatePath(c.screen));
    ASSERT_NE(prefab, nullptr) << name;
    engine::GameObject& screen =
        world->scene().Instantiate(prefab->root(), &canvasObject.transform());
    screen.transform().SetAsFirstSibling();
    // The game over laid out with both of its offers showing.
    if (engine::Transform* revive = screen.transform().Find("Revive"))
      revive->gameObject().GetComponent<engine::CanvasGroup>()->alpha = 1.0f;
    world->Step(1);  // Start builds what a screen makes of its templates (the shop's pages)
    for (const auto& size : sizes)
      for (const bool notched : {false, true}) {
        const engine::SafeInsets in = notched ? notch(size.w, size.h) : engine::SafeInsets{};
        engine::Canvas::SetSafeArea(in);
        // As in the frame loop: a new shape's placements, then the screen settles its own.
        canvas.Layout(size.w, size.h);
        if (auto* over = screen.GetComponent<Gameover>()) over->PlaceOffers();
        canvas.Layout(size.w, size.h);
        const engine::UIRect whole{in.left, in.top, size.w - in.left - in.right,
                                   size.h - in.top - in.bottom};
        const std::string where = name + " at " + std::to_string(size.w) + "x" +
                                  std::to_string(size.h) + (notched ? " with a notch" : "");
        std::vector<std::string> all = c.apart;
        all.insert(all.end(), c.present.begin(), c.present.end());
        for (const std::string& name : all) {
          engine::RectTransform* rt = Element(screen, name);
          ASSERT_NE(rt, nullptr) << where << ": " << name;
          ASSERT_TRUE(rt->laidOut()) << where << ": " << name;
          const engine::UIRect r = rt->screenRect();
          EXPECT_TRUE(whole.Contains(r.min()) && whole.Contains(r.max()))
              << where << ": " << name << " leaves the screen's safe area";
        }
        const engine::UIRect gems = Element(overlay, "GemCounter")->screenRect();
        EXPECT_TRUE(whole.Contains(gems.min()) && whole.Contains(gems.max()))
            << where << ": the gem counter leaves the screen's safe area";
        for (size_t i = 0; i < c.apart.size(); ++i) {
          const engine::UIRect a = Element(screen, c.apart[i])->screenRect();
          for (size_t j = i + 1; j < c.apart.size(); ++j)
            EXPECT_FALSE(Overlap(a, Element(screen, c.apart[j])->screenRect()))
                << where << ": " << c.apart[i] << " covers " << c.apart[j];
          // The dialogs lie over the whole screen, gem counter included, by design.
          if (c.screen != ScreenTemplate::Confirmation && c.screen != ScreenTemplate::RateUs) {
            EXPECT_FALSE(Overlap(a, Element(overlay, "GemCounter")->screenRect()))
                << where << ": " << c.apart[i] << " lies under the gem counter";
          }
        }
      }
    world->scene().Destroy(screen);
    world->Step(1);
  }
  engine::Canvas::SetSafeArea({});
}

// An offer shown alone on the game over stands in the middle of the screen.
TEST_F(ScreenLayout, AGameOverOfferShownAloneIsCentred) {
  auto& canvasObject = world->scene().CreateObject("LayoutCanvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  auto prefab =
      engine::Resources::Load<engine::Prefab>(ScreenTemplatePath(ScreenTemplate::GameOver));
  engine::GameObject& screen =
      world->scene().Instantiate(prefab->root(), &canvasObject.transform());
  auto* revive = screen.transform().Find("Revive");
  auto* doubleGems = screen.transform().Find("DoubleGems");
  ASSERT_TRUE(revive && doubleGems);
  auto* group = revive->gameObject().GetComponent<engine::CanvasGroup>();
  const auto centreX = [&](engine::Transform* t) {
    const engine::UIRect r = t->gameObject().GetComponent<engine::RectTransform>()->screenRect();
    return r.x + r.width / 2.0f;
  };
  const struct {
    float reviveAlpha;
    bool doubleActive;
    float reviveAt, doubleAt;  // centre's offset from the screen's middle: <0 left, 0, >0 right
  } cases[] = {{1.0f, true, -1, 1}, {0.0f, true, 0, 0}, {1.0f, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "revive " << c.reviveAlpha << " double " << c.doubleActive);
    group->alpha = c.reviveAlpha;
    doubleGems->gameObject().SetActive(c.doubleActive);
    world->Step(1);
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1080, 1920}, std::pair{1536, 2048}}) {
      canvas.Layout(w, h);
      screen.GetComponent<Gameover>()->PlaceOffers();
      canvas.Layout(w, h);
      const float middle = w / 2.0f;
      if (c.reviveAlpha > 0.0f) {
        if (c.reviveAt == 0)
          EXPECT_NEAR(centreX(revive), middle, 1.0f);
        else
          EXPECT_LT(centreX(revive), middle - 100.0f);
      }
      if (c.doubleActive) {
        if (c.doubleAt == 0)
          EXPECT_NEAR(centreX(doubleGems), middle, 1.0f);
        else
          EXPECT_GT(centreX(doubleGems), middle + 100.0f);
      }
    }
  }
}

}  // namespace
}  // namespace aerolune::test
