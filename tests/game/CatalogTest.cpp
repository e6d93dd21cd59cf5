// The catalog in the real game: sorted by price, the unlock lists parsed with
// their empty entries, purchases with exact and short funds, and stored ids
// that name no item falling back to the defaults. Relies on TestWorld with a
// prepared preference store.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Preferences.h"
#include "game/GameManager.h"
#include "tests/support/TestWorld.h"

namespace aerolune::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultBody = "19af05cca00ef8a418008115108bb07b";
constexpr const char* kDefaultTrail = "a72de15cc8ad6f245b90abf7e00a7ba5";

class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("aerolune-catalog-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Writes preferences as a previous launch would have left them.
  void Store(const std::vector<std::pair<std::string, std::string>>& texts, int gems = -1) {
    auto prefs = engine::Preferences::Open(dir.string());
    for (const auto& [k, v] : texts) prefs->SetString(k, v);
    if (gems >= 0) prefs->SetInt("Gems", gems);
  }
  std::unique_ptr<TestWorld> Start() {
    WorldOptions o;
    o.dataDir = dir.string();
    auto world = std::make_unique<TestWorld>(o);
    EXPECT_TRUE(world->started());
    world->Step(1);
    return world;
  }
  fs::path dir;
};

TEST_F(CatalogTest, FreshInstallChoosesTheDefaultsAndSortsByPrice) {
  auto world = Start();
  GameManager& gm = *GameManager::instance;
  ASSERT_GE(gm.customBodies.size(), 4u);
  ASSERT_GE(gm.customTrails.size(), 3u);
  for (size_t i = 1; i < gm.customBodies.size(); ++i)
    EXPECT_LE(gm.customBodies[i - 1]->price, gm.customBodies[i]->price);
  for (size_t i = 1; i < gm.customTrails.size(); ++i)
    EXPECT_LE(gm.customTrails[i - 1]->price, gm.customTrails[i]->price);
  EXPECT_EQ(gm.customBodies[static_cast<size_t>(gm.customBody)]->ID, kDefaultBody);
  EXPECT_EQ(gm.customTrails[static_cast<size_t>(gm.customTrail)]->ID, kDefaultTrail);
  auto& prefs = engine::Preferences::Instance();
  EXPECT_EQ(prefs.GetString("CustomBody"), kDefaultBody);
  EXPECT_EQ(prefs.GetString("CustomTrail"), kDefaultTrail);
  // The unlock lists are not written until the first purchase.
  EXPECT_EQ(prefs.GetString("UnlockedBodies", "absent"), "absent");
  EXPECT_TRUE(gm.previewCopter);
  EXPECT_TRUE(gm.previewTrail);
}

TEST_F(CatalogTest, UnlockListsKeepEmptyEntriesAndUnknownIdsFallBack) {
  Store({{"UnlockedTrails", std::string(kDefaultTrail) + "  a81d958d018e58da6869ed04bcfd549a"},
         {"CustomBody", "no-such-body"},
         {"CustomTrail", "a81d958d018e58da6869ed04bcfd549a"}});
  auto world = Start();
  GameManager& gm = *GameManager::instance;
  ASSERT_EQ(gm.unlockedTrails.size(), 3u);
  EXPECT_EQ(gm.unlockedTrails[1], "");
  EXPECT_EQ(gm.customBodies[static_cast<size_t>(gm.customBody)]->ID, kDefaultBody);
  EXPECT_EQ(gm.customTrails[static_cast<size_t>(gm.customTrail)]->ID,
            "a81d958d018e58da6869ed04bcfd549a");
  EXPECT_EQ(engine::Preferences::Instance().GetString("CustomBody"), kDefaultBody);
}

TEST_F(CatalogTest, BuyingWithExactFundsAndOneGemShort) {
  auto world = Start();
  GameManager& gm = *GameManager::instance;
  const Skin& cheapest = *gm.customBodies[1];  // the first one that costs something
  ASSERT_GT(cheapest.price, 0);
  gm.gems = cheapest.price - 1;
  EXPECT_FALSE(gm.CheckFunds(cheapest.price));
  EXPECT_FALSE(gm.VerifyPurchase(cheapest.price));
  EXPECT_EQ(gm.gems, cheapest.price - 1);

  gm.gems = cheapest.price;
  gm.ChangeBody(cheapest, true);
  EXPECT_EQ(gm.gems, 0);
  auto& prefs = engine::Preferences::Instance();
  EXPECT_EQ(prefs.GetInt("Gems", -1), 0);
  EXPECT_EQ(prefs.GetString("UnlockedBodies"), std::string(kDefaultBody) + " " + cheapest.ID);
  EXPECT_EQ(prefs.GetString("CustomBody"), cheapest.ID);
  EXPECT_EQ(gm.currentBodyType, 1);
  // Bought during the run: the parsed list still shows the start-up state.
  EXPECT_EQ(gm.unlockedBodies.size(), 1u);

  // The choice and the purchase survive a restart of the game (whose catalog
  // is loaded anew, so only the id is kept across).
  const std::string boughtId = cheapest.ID;
  world.reset();
  world = Start();
  GameManager& again = *GameManager::instance;
  EXPECT_EQ(again.customBodies[static_cast<size_t>(again.customBody)]->ID, boughtId);
  EXPECT_EQ(again.unlockedBodies.size(), 2u);
  EXPECT_EQ(again.gems, 0);
}

}  // namespace
}  // namespace aerolune::test
