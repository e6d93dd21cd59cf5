// The small pieces on their own: the confirmation dialog's one action and its
// cancel, the pulsing label's forwards-and-back curve position, and the debug
// start-time and ring controls of the menu. Relies on bare scenes and UiWorld.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/StageManager.h"
#include "tests/ui/UiWorld.h"
#include "ui/Confirmation.h"
#include "ui/MainMenuController.h"
#include "ui/PulseText.h"

namespace aerolune::test {
namespace {

// Exercises small interface parts through their public controls, on bare scenes where possible and
// in the full game for the menu. The dialog tests share a hand-built tree whose buttons are
// invoked directly, and the pulse tests sample one value per frame and compare it with hand-worked
// positions. The menu tests change debug values and read them back from the game manager, the
// stage manager and the visible controls. The dialog is handed no button pointers, so the tree is
// complete before it is spawned.
struct Dialog {
  engine::Scene scene;
  Confirmation* dialog = nullptr;
  engine::Button* confirm = nullptr;
  engine::Button* cancel = nullptr;
  Dialog() {
    engine::Time::Reset();
    auto& root = scene.CreateDetached("Confirmation");
    auto& panel = scene.CreateDetached("Panel", &root.transform());
    confirm = &scene.CreateDetached("Confirm", &panel.transform()).AddComponent<engine::Button>();
    cancel = &scene.CreateDetached("Cancel", &panel.transform()).AddComponent<engine::Button>();
    dialog = &root.AddComponent<Confirmation>();
    scene.Spawn(root);
  }
};

TEST(ConfirmationDialog, ASecondConfirmReplacesTheFirstAndHidingComesAfter) {
  Dialog d;
  std::vector<std::string> calls;
  d.dialog->SetConfirm([&] { calls.push_back("first"); });
  // Records whether the dialog is still visible when the action runs; hiding first would give
  // "second, hidden".
  d.dialog->SetConfirm(
      [&] { calls.push_back(d.dialog->Visibility() ? "second, shown" : "second, hidden"); });
  d.confirm->onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"second, shown"}));
  EXPECT_FALSE(d.dialog->Visibility());
}

TEST(ConfirmationDialog, CancelHidesByDefaultAndSetCancelReplacesThat) {
  Dialog d;
  d.cancel->onClick.Invoke();
  EXPECT_FALSE(d.dialog->Visibility());
  // Shown again, otherwise the final visibility check would pass without the new cancel doing
  // anything.
  d.dialog->SetVisibility(true);
  int cancelled = 0;
  d.dialog->SetCancel([&] { ++cancelled; });
  d.cancel->onClick.Invoke();
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(d.dialog->Visibility());
  // One listener means the new cancel took the old one's place; a second would run both on a
  // click.
  EXPECT_EQ(d.cancel->onClick.listenerCount(), 1u);
}

// The curve position of each of the first frames of a pulse.
std::vector<float> Positions(float animationTime, int frames) {
  engine::Time::Reset();
  engine::Scene scene;
  auto& go = scene.CreateObject("Pulse");
  auto& label = go.AddComponent<engine::Text>();
  auto& pulse = go.AddComponent<PulseText>();
  pulse.animationTime = animationTime;
  // A straight line from 0 to 1 makes the label's alpha equal to the curve position, which the
  // loop relies on.
  pulse.opacityCurve = engine::Curve::Linear(0, 0, 1, 1);
  std::vector<float> out;
  for (int i = 0; i < frames; ++i) {
    scene.Frame(1.0f / 30.0f);  // the frame's length does not matter
    out.push_back(pulse.lastPosition());
    EXPECT_FLOAT_EQ(label.color.a, pulse.lastPosition());
  }
  return out;
}

TEST(PulseTextCurve, OneSecondRunsForwardsAndBackEvery62AndAHalfFrames) {
  // Each frame adds 0.016 and index i holds frame i + 1. Frame 62 gives 0.992, and frame 64
  // reaches 1.024, which folds back to 0.976. Frame 126 is at 2.016, past the full cycle of 2, so
  // it restarts at 0.016.
  const auto t = Positions(1.0f, 130);
  EXPECT_NEAR(t[0], 0.016f, 1e-5f);
  EXPECT_NEAR(t[61], 0.992f, 1e-3f);  // frame 62: still rising
  EXPECT_GT(t[61], t[60]);
  EXPECT_LT(t[63], t[62]);  // falling after 62.5 frames
  EXPECT_NEAR(t[63], 1.0f - (64 * 0.016f - 1.0f), 1e-3f);
  EXPECT_GT(t[126], t[125]);  // rising again after 125
}

TEST(PulseTextCurve, OtherDurationsRunOverTheirOwnSpanThenItsMirror) {
  const auto t = Positions(0.5f, 70);
  for (int i = 0; i < 31; ++i) EXPECT_LE(t[static_cast<size_t>(i)], 0.5f) << i;   // 0 .. 0.5
  // Index 31 is skipped because it is the turn: 31 frames make 0.496, still within the span, and
  // 32 make 0.512.
  for (int i = 32; i < 62; ++i) EXPECT_GE(t[static_cast<size_t>(i)], 0.5f) << i;  // 1 - 0.5 .. 1
}

using MenuDebug = UiWorld;

TEST_F(MenuDebug, StartTimeAndRingSwitch) {
  MainMenuController* menu = ui->main();
  ASSERT_TRUE(menu->debugPanel);
  EXPECT_TRUE(menu->debugPanel->activeSelf());  // development is on in the test world
  menu->ChangeStartTime(2);
  // The entered 2 is stored as 2 * -60 = -120, while the field keeps showing the plain number.
  EXPECT_EQ(gm->debugStart, -120.0f);
  auto* field = ui->main()
                    ->transform()
                    .Find("Panel/StartTimeDisplay")
                    ->gameObject()
                    .GetComponent<engine::InputField>();
  EXPECT_EQ(field->text, "2");

  ASSERT_TRUE(gm->stageManager);
  EXPECT_TRUE(menu->ringB->activeSelf());
  EXPECT_FALSE(menu->noRingB->activeSelf());
  // The two ring objects swap, so one is active at a time; the second click must restore the first
  // state.
  Click("Main Menu/Panel/RingToggle");
  EXPECT_TRUE(gm->stageManager->ringDebug);
  EXPECT_FALSE(menu->ringB->activeSelf());
  EXPECT_TRUE(menu->noRingB->activeSelf());
  Click("Main Menu/Panel/RingToggle");
  EXPECT_FALSE(gm->stageManager->ringDebug);
}

class MenuRelease : public UiWorld {
 protected:
  void SetUp() override {
    // Has to precede the base set-up, which creates the world from these options.
    options.settings = {{"development", "false"}};
    UiWorld::SetUp();
  }
};

TEST_F(MenuRelease, HidesTheDebugControls) {
  EXPECT_FALSE(ui->main()->debugPanel->activeSelf());
  EXPECT_EQ(world->Find("Canvas/Main Menu/Panel"), nullptr);
}

}  // namespace
}  // namespace aerolune::test
