// The customize screen in the real game: buying with exact and short funds,
// choosing, the chosen item, the tab slide and the exit, marker colours across
// a restart, the earn-gems button and the build itself.
// Relies on ShopWorld (headless game, recorded sounds) and the preference store.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/android/DesktopAndroidHelper.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "tests/ui/ShopWorld.h"
#include "ui/Confirmation.h"

namespace aerolune::test {
namespace {

// The store test expects this ID first in the "UnlockedBodies" string; a bought body's ID follows
// it after one space.
constexpr const char* kDefaultBody = "19af05cca00ef8a418008115108bb07b";

// Exact equality on all four channels, alpha included and with no tolerance: a colour passes only
// when it holds the very constant, not a blend close to it.
bool Same(const engine::Color& a, const engine::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

using CustomizeScreen = ShopWorld;

// Checks the screen as it stands right after opening, before any tap.
TEST_F(CustomizeScreen, BuildsTabsPagesAndItemsInCatalogOrder) {
  OpenShop();
  ASSERT_EQ(shop->tabGroups.size(), 2u);
  EXPECT_EQ(shop->tabGroups.at("BODY")->transform().childCount(),
            static_cast<int>(gm->customBodies.size()));
  EXPECT_EQ(shop->tabGroups.at("TRAIL")->transform().childCount(),
            static_cast<int>(gm->customTrails.size()));
  // The templates are gone, the body page shows, the earn button is last of the tabs.
  EXPECT_EQ(shop->transform().Find("ItemTemplate"), nullptr);
  EXPECT_EQ(shop->transform().Find("PageTemplate"), nullptr);
  EXPECT_EQ(shop->tabsParent->transform().Find("TabTemplate"), nullptr);
  EXPECT_EQ(shop->selectedTab->name(), "BODY");
  EXPECT_TRUE(shop->tabGroups.at("BODY")->activeInHierarchy());
  EXPECT_FALSE(shop->tabGroups.at("TRAIL")->activeInHierarchy());
  engine::Transform& tabs = shop->tabsParent->transform();
  EXPECT_EQ(tabs.GetChild(tabs.childCount() - 1)->name(), "EarnGems");
  // The chosen body (the default one) is green; a locked item shows its price.
  EXPECT_TRUE(Same(Marker("BODY", gm->customBody).color, CustomizeController::kChosen));
  // FirstLocked gives an index into the catalog. The assert comes before the cast because a
  // negative int turned into size_t would index far past the end of customBodies.
  const int locked = FirstLocked(gm->unlockedBodies, gm->customBodies);
  ASSERT_GE(locked, 0);
  auto* price = Item("BODY", locked).Find("Info/Price")->gameObject().GetComponent<engine::Text>();
  EXPECT_EQ(price->text, std::to_string(gm->customBodies[static_cast<size_t>(locked)]->price));
  // gtest evaluates the streamed text only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(world->log().Errors().empty()) << world->log().Errors().front();
}

TEST_F(CustomizeScreen, BuyingWithExactFundsUnlocksChoosesAndEmptiesTheBank) {
  OpenShop();
  const int k = FirstLocked(gm->unlockedBodies, gm->customBodies);
  ASSERT_GE(k, 0);
  const auto& body = *gm->customBodies[static_cast<size_t>(k)];
  // Funds equal to the price are the boundary that must still pass: price - price leaves exactly
  // 0, which the bank, the label and the store are all checked for below.
  gm->gems = body.price;
  auto* audio = AudioManager::instance.Get();
  ASSERT_NE(audio, nullptr);

  Tap(Item("BODY", k));
  ASSERT_TRUE(ui->confirmation() && ui->confirmation()->Visibility());
  EXPECT_EQ(Sounds(), std::vector<std::string>{Clip(audio->generalButton)});
  EXPECT_EQ(gm->gems, body.price);  // nothing taken before the confirmation
  // Drops the tap's button sound, so the list read next holds only what the confirmation played.
  rec->plays.clear();

  Click("Confirmation/Panel/Confirm");
  ASSERT_EQ(Sounds().size(), 1u);
  // Either unlock clip may be played, so the test accepts both but insists on just one sound.
  EXPECT_TRUE(Sounds()[0] == Clip(audio->unlock) || Sounds()[0] == Clip(audio->unlock2));
  EXPECT_TRUE(Same(Marker("BODY", k).color, CustomizeController::kChosen));
  EXPECT_TRUE(Same(Marker("BODY", 0).color, CustomizeController::kDeselected));
  EXPECT_EQ(gm->gems, 0);
  EXPECT_EQ(ui->gemTotal->text, "0");
  auto& prefs = engine::Preferences::Instance();
  // The fallback of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(prefs.GetInt("Gems", -1), 0);
  EXPECT_EQ(prefs.GetString("CustomBody", ""), body.ID);
  EXPECT_EQ(prefs.GetString("UnlockedBodies", ""), std::string(kDefaultBody) + " " + body.ID);
  EXPECT_EQ(gm->customBody, k);
  EXPECT_FALSE(Item("BODY", k).Find("Info")->gameObject().activeSelf());

  // Back to the default body, then the bought one again: no dialog, no charge.
  Tap(Item("BODY", 0));
  EXPECT_EQ(gm->customBody, 0);
  // Hidden by hand first, so a dialog visible after the next tap could only have been opened by
  // that tap.
  ui->confirmation()->SetVisibility(false);
  Tap(Item("BODY", k));
  EXPECT_FALSE(ui->confirmation()->Visibility());
  EXPECT_EQ(gm->customBody, k);
  EXPECT_EQ(gm->gems, 0);
  EXPECT_EQ(Sounds().back(), Clip(audio->generalButton));
}

TEST_F(CustomizeScreen, ShortFundsOnlyPlayTheLackingFundsSound) {
  OpenShop();
  const int k = FirstLocked(gm->unlockedBodies, gm->customBodies);
  ASSERT_GE(k, 0);
  // One gem short, the closest balance that must be refused; the exact price is covered by the
  // test above.
  gm->gems = gm->customBodies[static_cast<size_t>(k)]->price - 1;
  const int gems = gm->gems;
  auto* audio = AudioManager::instance.Get();
  for (int i = 0; i < 6; ++i) {  // both clips are drawn over a few tries
    Tap(Item("BODY", k));
    // The recording is not cleared between taps, so the count has to grow by exactly one each
    // time: 1 after the first tap, 6 after the last.
    ASSERT_EQ(Sounds().size(), static_cast<size_t>(i + 1));
    const std::string s = Sounds().back();
    EXPECT_TRUE(s == Clip(audio->lackingFunds) || s == Clip(audio->lackingFunds2)) << s;
  }
  // A refused purchase may leave the dialog uncreated, so a null confirmation counts as not shown.
  EXPECT_TRUE(!ui->confirmation() || !ui->confirmation()->Visibility());
  EXPECT_EQ(gm->gems, gems);
  EXPECT_EQ(gm->customBody, 0);
  // Getting the fallback back proves the key was not written at all, which is stricter than
  // finding an unchanged list.
  EXPECT_EQ(engine::Preferences::Instance().GetString("UnlockedBodies", "absent"), "absent");
}

TEST_F(CustomizeScreen, ClickingTheChosenItemOnlyPlaysTheButtonSound) {
  OpenShop();
  // The address is kept for an identity check: a preview that was rebuilt, even with the same
  // look, would be a different object.
  engine::Transform* before = gm->previewCopter.Get();
  const engine::Color marker = Marker("BODY", gm->customBody).color;
  Tap(Item("BODY", gm->customBody));
  world->Step(2);
  EXPECT_EQ(Sounds(), std::vector<std::string>{Clip(AudioManager::instance->generalButton)});
  EXPECT_EQ(gm->previewCopter.Get(), before);  // no rebuild
  EXPECT_TRUE(Same(Marker("BODY", gm->customBody).color, marker));
}

TEST_F(CustomizeScreen, TrailTabSlidesThePreviewAndTheExitPutsItBack) {
  OpenShop();
  // The slide moves the preview's parent, not the preview itself. Its x is read before the tap, so
  // later checks measure the offset from wherever the scene placed it.
  engine::Transform* pad = gm->previewCopter->parent();
  const float home = pad->localPosition().x;
  Tap(Tab("TRAIL"));
  // The selected tab's button is switched off while its page is showing.
  EXPECT_FALSE(Tab("TRAIL").GetComponent<engine::Button>()->interactable);
  EXPECT_TRUE(shop->tabGroups.at("TRAIL")->activeInHierarchy());
  EXPECT_FALSE(shop->tabGroups.at("BODY")->activeInHierarchy());
  EXPECT_TRUE(
      Same(Tab("TRAIL").GetComponent<engine::Image>()->color, CustomizeController::kChosen));
  EXPECT_TRUE(
      Same(Tab("BODY").GetComponent<engine::Image>()->color, CustomizeController::kDeselected));

  // The slide advances 0.05 a step. The threshold of 0.33 lies between six steps (0.30) and seven
  // (0.35), so rounding in the float sum can't change the frame at which the wait ends.
  ASSERT_TRUE(world->StepUntil([&] { return shop->locationMoved() > 0.33f; }, 60));
  EXPECT_NEAR(shop->locationMoved(), 0.35f, 1e-5f);  // seven steps
  EXPECT_NEAR(pad->localPosition().x, home + 0.35f, 1e-5f);
  // Leaves with the slide about a third done, so the exit has both an offset to undo and a running
  // movement to stop.
  shop->exitButton()->onClick.Invoke();
  EXPECT_EQ(Screen(), "Main Menu");
  EXPECT_EQ(shop->locationMoved(), 0.0f);
  EXPECT_NEAR(pad->localPosition().x, home, 1e-5f);
  world->Step(10);
  EXPECT_NEAR(pad->localPosition().x, home, 1e-5f);  // the slide stopped with the screen
}

TEST_F(CustomizeScreen, AFullSlideIsTwentyStepsAndTheBodyTabReversesIt) {
  OpenShop();
  engine::Transform* pad = gm->previewCopter->parent();
  const float home = pad->localPosition().x;
  Tap(Tab("TRAIL"));
  int steps = 0;
  float last = shop->locationMoved();
  for (int frame = 0; frame < 120; ++frame) {
    world->Step(1);
    // Counts changes of the offset, not frames, so a frame without a step adds nothing. Twenty
    // steps of 0.05 make the full 1.0, and 120 frames leave time to notice a slide that goes on
    // too long.
    if (shop->locationMoved() != last) ++steps;
    last = shop->locationMoved();
  }
  EXPECT_EQ(steps, 20);
  EXPECT_NEAR(pad->localPosition().x, home + 1.0f, 1e-4f);
  Tap(Tab("BODY"));
  // Uses <= because the way back may end a rounding error away from zero; the check after it
  // allows for the same error.
  ASSERT_TRUE(world->StepUntil([&] { return shop->locationMoved() <= 0.0f; }, 120));
  EXPECT_NEAR(pad->localPosition().x, home, 1e-4f);
}

TEST_F(CustomizeScreen, EarnGemsPressedTwiceBeforeTheRewardPaysTenOnce) {
  std::vector<std::function<void()>> answers;
  // Holds the answers back instead of giving them at once, so the test decides when the reward
  // arrives and can press again in between.
  engine::DesktopAndroidHelper::SetRewardServer(
      [&](const std::string&, std::function<void()> answer) { answers.push_back(answer); });
  OpenShop();
  auto* earn = shop->transform().Find("Tabs/EarnGems")->gameObject().GetComponent<engine::Button>();
  const int gems = gm->gems;
  earn->onClick.Invoke();
  earn->onClick.Invoke();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(gm->gems, gems);
  // Both presses sent a request and both are answered before the next frame; together they must
  // still pay a single reward.
  for (auto& answer : answers) answer();
  world->Step(1);
  EXPECT_EQ(gm->gems, gems + CustomizeController::kRewardGems);
  // The literal 10 pins the amount itself; the line above would follow any change to kRewardGems.
  EXPECT_EQ(engine::Preferences::Instance().GetInt("Gems", -1), gems + 10);
  // The server is set statically and its lambda refers to the local vector, so it is removed
  // before that vector goes out of scope.
  engine::DesktopAndroidHelper::SetRewardServer(nullptr);
}

// A trail bought now is marked in the warmer green; after a restart it is the plain one.
class CustomizeAcrossRuns : public ShopWorld {
 protected:
  void SetUp() override {
    // The seed and the fixture's address go into the name to keep this run's store apart from
    // others.
    dir = std::filesystem::temp_directory_path() /
          ("aerolune-shop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir);
    // Set before the base SetUp, and kept in options so that the second world opens the same
    // directory and finds what the first one saved.
    options.dataDir = dir.string();
    ShopWorld::SetUp();
  }
  void TearDown() override {
    // The world goes first, so its directory is no longer in use when it is deleted.
    ShopWorld::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(CustomizeAcrossRuns, TrailMarkerColourNowAndAtTheNextStart) {
  OpenShop();
  const int k = FirstLocked(gm->unlockedTrails, gm->customTrails);
  ASSERT_GE(k, 0);
  gm->gems = gm->customTrails[static_cast<size_t>(k)]->price;
  Tap(Tab("TRAIL"));
  Tap(Item("TRAIL", k));
  Click("Confirmation/Panel/Confirm");
  EXPECT_TRUE(Same(Marker("TRAIL", k).color, CustomizeController::kChosenTrail));
  EXPECT_EQ(gm->customTrail, k);

  // Destroyed before the next one is built: assigning directly would construct the new world while
  // the old one still existed.
  world.reset();
  world = std::make_unique<TestWorld>(options);
  ASSERT_TRUE(world->started());
  world->Step(2);
  // Both pointers led into the destroyed world, so they are fetched again before use.
  gm = GameManager::instance.Get();
  ui = engine::RefCast<UIManager>(gm->uiManager).Get();
  Record();
  OpenShop();
  EXPECT_EQ(gm->customTrail, k);
  EXPECT_TRUE(Same(Marker("TRAIL", k).color, CustomizeController::kChosen));
}

}  // namespace
}  // namespace aerolune::test
