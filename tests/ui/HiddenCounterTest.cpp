// The main menu's hidden gem grant, driven by scripted taps: six mute toggles,
// two customize openings, one more toggle; what breaks the sequence; and the
// counter table cell by cell. Relies on UiWorld.
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "tests/ui/UiWorld.h"
#include "ui/MainMenuController.h"

namespace aerolune::test {
namespace {

using HiddenCounter = UiWorld;

// The mute toggle is the object named Settings in the menu's tree.
constexpr const char* kMute = "Main Menu/Buttons/Settings";
constexpr const char* kCustomize = "Main Menu/Buttons/Customize";
constexpr const char* kExit = "Customize Screen/Exit";

// The counter goes 0 to 6 with the mutes, 6 to 7 to 8 with the openings, and the last mute pays
// and returns it to 0. That return lets the second round work.
TEST_F(HiddenCounter, TheNineStepsGrantAMillionAndCanBeRepeated) {
  for (int round = 1; round <= 2; ++round) {
    const int before = gm->gems;
    for (int i = 0; i < 6; ++i) Click(kMute);
    EXPECT_EQ(gm->code, 6);
    Click(kCustomize);
    Click(kExit);
    Click(kCustomize);
    Click(kExit);
    EXPECT_EQ(gm->code, 8);
    Click(kMute);
    EXPECT_EQ(gm->gems, before + MainMenuController::kHiddenGrant) << "round " << round;
    EXPECT_EQ(gm->code, 0);
    EXPECT_EQ(ui->gemTotal->text, std::to_string(gm->gems));
    EXPECT_EQ(engine::Preferences::Instance().GetInt("Gems", 0), gm->gems);
  }
}

// At 7 only another opening advances the counter. The mute sends it to 10, where neither button
// moves it again.
TEST_F(HiddenCounter, AMuteToggleBetweenTheOpeningsClosesIt) {
  for (int i = 0; i < 6; ++i) Click(kMute);
  Click(kCustomize);
  Click(kExit);
  Click(kMute);  // at 7
  EXPECT_EQ(gm->code, 10);
  Click(kCustomize);
  Click(kExit);
  Click(kMute);
  EXPECT_EQ(gm->code, 10);
  EXPECT_EQ(gm->gems, 20);
}

// The counter stands at 8, one mute short of the grant, when the run sends it to 10; the balance
// stays at its starting 20.
TEST_F(HiddenCounter, ARunAnywhereBeforeTheLastStepCreditsNothing) {
  for (int i = 0; i < 6; ++i) Click(kMute);
  Click(kCustomize);
  Click(kExit);
  Click(kCustomize);
  Click(kExit);
  RunUntilGameOver();
  Click("Game Over/TapHint");
  ASSERT_EQ(Screen(), "Main Menu");
  EXPECT_EQ(gm->code, 10);
  Click(kMute);
  EXPECT_EQ(gm->gems, 20);
}

TEST_F(HiddenCounter, EachCellOfTheTable) {
  // Both results start from `before`; they are not chained. From 6, a mute gives 10 while an
  // opening gives 7.
  struct Row {
    int before, afterMute, afterCustomize;
  };
  const Row rows[] = {{0, 1, 0},  {4, 5, 4}, {5, 6, 5},   {6, 10, 7},
                      {7, 10, 8}, {8, 0, 8}, {10, 10, 10}};
  MainMenuController* menu = ui->main();
  for (const Row& r : rows) {
    gm->code = r.before;
    menu->ToggleMute();
    EXPECT_EQ(gm->code, r.afterMute) << "mute from " << r.before;
    menu->ToggleMute();  // back to the sound it had; the counter is set again below
    // The two toggles have moved the counter, for example 4 to 5 to 6, so the opening needs its
    // starting value restored.
    gm->code = r.before;
    ui->OpenCustomize();
    EXPECT_EQ(gm->code, r.afterCustomize) << "customize from " << r.before;
    // Returns to the main menu so the next row starts there.
    ui->LoadMainFromCustomization();
  }
}

TEST_F(HiddenCounter, TheMuteIconAndTheStoredSwitchFollowEachToggle) {
  MainMenuController* menu = ui->main();
  EXPECT_EQ(menu->muteImage->sprite, menu->sound);
  Click(kMute);
  EXPECT_EQ(menu->muteImage->sprite, menu->muted);
  // Each fallback is the opposite of the expected value, so a missing key fails.
  EXPECT_EQ(engine::Preferences::Instance().GetInt("Mute", 0), 1);
  Click(kMute);
  EXPECT_EQ(menu->muteImage->sprite, menu->sound);
  EXPECT_EQ(engine::Preferences::Instance().GetInt("Mute", 1), 0);
}

}  // namespace
}  // namespace aerolune::test
