// Pools: prefilled items, fresh copies that skip the hand-out hook, recall
// order, and no item ever twice in the stack. Relies on a live scene.
#include <gtest/gtest.h>

#include "engine/content/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/Pool.h"

namespace aerolune {
namespace {

struct Item : engine::Behaviour, IPoolable {
  int removed = 0, added = 0;
  void OnRemoveFromPool() override {
    ++removed;
    gameObject().SetActive(true);
  }
  void OnAddToPool() override {
    ++added;
    gameObject().SetActive(false);
  }
};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterBuiltinFields();  // cloning copies through the field lists
    engine::Time::Reset();
    templ.CreateDetached("Item").AddComponent<Item>();
  }
  const Item& prototype() { return *templ.roots().front()->gameObject().GetComponent<Item>(); }
  engine::Scene templ{engine::Scene::Kind::Template};
  engine::Scene scene;
};

TEST_F(PoolTest, PrefilledItemRunsTheHookAFreshCopyDoesNot) {
  Pool<Item> pool(scene, prototype(), 1);
  EXPECT_EQ(pool.pooledCount(), 1u);
  Item& first = pool.Remove();
  EXPECT_EQ(first.removed, 1);
  EXPECT_TRUE(first.gameObject().activeSelf());
  Item& second = pool.Remove();
  EXPECT_NE(&first, &second);
  EXPECT_EQ(second.removed, 0);
  EXPECT_EQ(pool.unpooledCount(), 2u);
}

TEST_F(PoolTest, RecallTakesBackInHandOutOrderAndNeverTwice) {
  Pool<Item> pool(scene, prototype(), 1);
  Item& a = pool.Remove();
  Item& b = pool.Remove();
  pool.Add(a);  // returned early, then recalled again with the rest
  pool.Recall();
  EXPECT_EQ(pool.pooledCount(), 2u);
  EXPECT_EQ(pool.unpooledCount(), 0u);
  Item& x = pool.Remove();
  Item& y = pool.Remove();
  EXPECT_NE(&x, &y);
  EXPECT_EQ(&x, &b);  // the last one taken back is on top
  pool.Recall();
  pool.Recall();  // nothing handed out: nothing changes
  EXPECT_EQ(pool.pooledCount(), 2u);
}

}  // namespace
}  // namespace aerolune
