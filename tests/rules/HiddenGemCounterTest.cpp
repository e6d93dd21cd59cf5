// The hidden gem grant's counter on its own: every move of its table.
#include <gtest/gtest.h>

#include "rules/HiddenGemCounter.h"

namespace {

using aerolune::HiddenGemCounter;

TEST(HiddenGemCounterTest, EachMoveFollowsTheTable) {
  struct Row {
    int before, afterToggle;
    bool grant;
    int afterCustomize;
  };
  // Read a row from left to right: from 5 a toggle leads to 6 without a grant, while from 6 one
  // toggle too many leads to 10. Neither move leaves 10, so the way to the grant is then shut.
  const Row rows[] = {{0, 1, false, 0},  {4, 5, false, 4}, {5, 6, false, 5},  {6, 10, false, 7},
                      {7, 10, false, 8}, {8, 0, true, 8},  {9, 10, false, 9}, {10, 10, false, 10}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.before);
    const HiddenGemCounter::AfterToggle t = HiddenGemCounter::MuteToggled(r.before);
    EXPECT_EQ(t.code, r.afterToggle);
    EXPECT_EQ(t.grant, r.grant);
    EXPECT_EQ(HiddenGemCounter::CustomizeOpened(r.before), r.afterCustomize);
    EXPECT_EQ(HiddenGemCounter::RunStarted(r.before), HiddenGemCounter::kClosed);
  }
}

TEST(HiddenGemCounterTest, SixTogglesTwoOpeningsAndAToggleGrantOnce) {
  int code = 0;
  int grants = 0;
  auto toggle = [&] {
    const auto t = HiddenGemCounter::MuteToggled(code);
    code = t.code;
    grants += t.grant;
  };
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 6; ++i) toggle();
    // Six toggles have raised the code from 0 to 6; the two nested openings take it to 7 and 8.
    // The toggle after them grants and sets it back to 0, so the second round starts like the
    // first.
    code = HiddenGemCounter::CustomizeOpened(HiddenGemCounter::CustomizeOpened(code));
    toggle();
  }
  EXPECT_EQ(grants, 2);
  EXPECT_EQ(code, 0);
}

}  // namespace
