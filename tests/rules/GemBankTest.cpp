// The gem bank's rules on their own: a fresh bank, credits and purchases
// stored at once, and a purchase the bank cannot pay taking nothing.
#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/Preferences.h"
#include "rules/GemBank.h"

namespace {

using aerolune::GemBank;

class GemBankTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Preferences::SetInstance(engine::Preferences::OpenInMemory()); }
  void TearDown() override { engine::Preferences::SetInstance(nullptr); }
  static int Stored() { return engine::Preferences::Instance().GetInt("Gems", -1); }
};

TEST_F(GemBankTest, AFreshInstallHoldsTwentyAndEveryChangeIsStored) {
  int gems = GemBank::Load();
  EXPECT_EQ(gems, 20);
  EXPECT_EQ(Stored(), -1);  // reading stores nothing
  gems = GemBank::Credit(gems, 5);
  EXPECT_EQ(gems, 25);
  EXPECT_EQ(Stored(), 25);
  EXPECT_TRUE(GemBank::Spend(gems, 25));
  EXPECT_EQ(gems, 0);
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(GemBank::Load(), 0);
}

TEST_F(GemBankTest, ABankNearTheLargestIntStopsThereInsteadOfWrapping) {
  const int most = std::numeric_limits<int>::max();
  EXPECT_EQ(GemBank::Credit(most - 1, 5), most);
  EXPECT_EQ(Stored(), most);
  EXPECT_EQ(GemBank::Credit(most, 1000000), most);
}

TEST_F(GemBankTest, APurchaseTheBankCannotPayTakesNothing) {
  int gems = GemBank::Credit(0, 9);
  EXPECT_FALSE(GemBank::CanAfford(gems, 10));
  EXPECT_FALSE(GemBank::Spend(gems, 10));
  EXPECT_EQ(gems, 9);
  EXPECT_EQ(Stored(), 9);
  EXPECT_TRUE(GemBank::CanAfford(gems, 9));
}

}  // namespace
