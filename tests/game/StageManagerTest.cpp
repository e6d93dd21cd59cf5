// Corridor generation: the first frame's columns at the start height, the
// light/dark alternation, ring spacing and tilt, gems during a streak, removal
// behind the helicopter and the missed-ring rule. Relies on GameFixture.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "game/GemController.h"
#include "game/PlayerController.h"
#include "game/RingController.h"
#include "game/StageManager.h"
#include "tests/game/GameFixture.h"

namespace aerolune::test {
namespace {

class StageManagerTest : public GameFixture {
 protected:
  void Build() {
    gm = &MakeManager();
    auto& stage = scene->CreateObject("Stage");
    auto& sm = scene->CreateDetached("StageManager");
    stageManager = &static_cast<StageManager&>(
        sm.AddComponent(*engine::TypeRegistry::Find(typeid(StageManager))));
    stageManager->stageObject = stage;
    stageManager->generationDistance = 40;
    stageManager->steepness = engine::Curve::Constant(0.05f);
    stageManager->gapMin = engine::Curve::Constant(1.5f);
    stageManager->gapMax = engine::Curve::Constant(2.0f);
    scene->Spawn(sm);
    scene->Frame(1.0f / 60);  // Start: templates load; no helicopter yet, so nothing is built
    // A stand-in helicopter that stays where the test puts it.
    auto& copter = scene->CreateDetached("Copter");
    auto& pc = static_cast<PlayerController&>(
        copter.AddComponent(*engine::TypeRegistry::Find(typeid(PlayerController))));
    pc.SetEnabled(false);
    scene->Spawn(copter);
    player = &copter.transform();
  }
  std::vector<engine::GameObject*> Pieces() {
    std::vector<engine::GameObject*> out;
    for (auto& p : stageManager->pieces)
      if (p) out.push_back(p.Get());
    return out;
  }
  GameManager* gm = nullptr;
  StageManager* stageManager = nullptr;
  engine::Transform* player = nullptr;
};

TEST_F(StageManagerTest, FirstFrameBuildsTheStretchLevelAtTheStart) {
  Build();
  stageManager->StartGame();
  stageManager->GeneratePieces();
  const auto pieces = Pieces();
  ASSERT_EQ(pieces.size(), 40u);
  for (int i = 0; i < 10; ++i)
    EXPECT_FLOAT_EQ(pieces[static_cast<size_t>(i)]->transform().position().y, 0.0f);
  EXPECT_EQ(pieces[8]->name(), "StagePiece");
  EXPECT_EQ(pieces[9]->name(), "StagePieceDark");
  // Top and bottom blocks sit symmetrically around the column's centre.
  const auto* top = pieces[3]->transform().Find("Top");
  const auto* bottom = pieces[3]->transform().Find("Bottom");
  EXPECT_FLOAT_EQ(top->localPosition().y, -bottom->localPosition().y);
  EXPECT_GE(top->localPosition().y, 15.0f + 3.0f);  // space/2 + 15 with space >= 4 * gapMin
}

TEST_F(StageManagerTest, RingsComeAtLeastFifteenColumnsApart) {
  Build();
  stageManager->StartGame();
  std::vector<int> ringColumns;
  for (int x = 0; x < 600; x += 20) {
    player->SetPosition({static_cast<float>(x), 0, 0});
    stageManager->GeneratePieces();
    stageManager->DeletePieces();
    if (RingController* r = stageManager->activeRing.Get()) {
      const int col = static_cast<int>(std::lround(r->transform().position().x));
      if (ringColumns.empty() || ringColumns.back() != col) ringColumns.push_back(col);
    }
  }
  ASSERT_GE(ringColumns.size(), 5u);
  EXPECT_GE(ringColumns.front(), 14);
  for (size_t i = 1; i < ringColumns.size(); ++i)
    EXPECT_GE(ringColumns[i] - ringColumns[i - 1], 15) << i;
}

TEST_F(StageManagerTest, PiecesBehindAreRemovedAndAMissedRingBreaksTheStreakOnce) {
  Build();
  stageManager->StartGame();
  stageManager->GeneratePieces();
  gm->streak = 2;
  // Fly far enough that the first ring is more than 3 columns behind.
  RingController* ring = nullptr;
  for (int x = 0; x < 200 && !ring; ++x) {
    player->SetPosition({static_cast<float>(x), 0, 0});
    stageManager->GeneratePieces();
    ring = stageManager->activeRing.Get();
  }
  ASSERT_TRUE(ring);
  const float ringX = ring->transform().position().x;
  player->SetPosition({ringX + 3.0f, 0, 0});
  stageManager->DeletePieces();  // the rings before it are missed now
  gm->streak = 2;
  stageManager->DeletePieces();
  EXPECT_EQ(gm->streak, 2);  // three columns behind is not missed yet
  player->SetPosition({ringX + 4.0f, 0, 0});
  stageManager->DeletePieces();
  EXPECT_EQ(gm->streak, 0);
  EXPECT_TRUE(ring->collided);
  gm->streak = 2;  // once: a missed ring is settled
  stageManager->DeletePieces();
  EXPECT_EQ(gm->streak, 2);
  const auto pieces = Pieces();
  ASSERT_FALSE(pieces.empty());
  scene->FlushDestroys();
  for (auto* p : Pieces())
    EXPECT_GE(std::ceil(p->transform().position().x), std::ceil(ringX + 4.0f) - 40);
}

TEST_F(StageManagerTest, RingDebugGeneratesNoRingsAndAStreakHangsGems) {
  Build();
  stageManager->ringDebug = true;
  stageManager->StartGame();
  stageManager->GeneratePieces();
  EXPECT_FALSE(stageManager->activeRing);
  stageManager->ringDebug = false;
  gm->streak = 3;
  for (int x = 0; x < 100 && !stageManager->activeRing; ++x) {
    player->SetPosition({static_cast<float>(x), 0, 0});
    stageManager->GeneratePieces();
  }
  ASSERT_TRUE(stageManager->activeRing);
  EXPECT_TRUE(stageManager->activeRing->gem);
}

TEST_F(StageManagerTest, RestartEmptiesTheCorridorAndRecallsRings) {
  Build();
  stageManager->StartGame();
  for (int x = 0; x < 100; x += 10) {
    player->SetPosition({static_cast<float>(x), 0, 0});
    stageManager->GeneratePieces();
  }
  ASSERT_TRUE(stageManager->activeRing);
  stageManager->RestartGame();
  EXPECT_TRUE(stageManager->pieces.empty());
  EXPECT_EQ(stageManager->currentX, 0);
  EXPECT_EQ(stageManager->rings->unpooledCount(), 0u);
  EXPECT_LE(std::abs(stageManager->currentMove), 0.25f);
  // The recalled rings are out of the corridor: flying on past where they hung misses none.
  stageManager->StartGame();
  gm->streak = 2;
  player->SetPosition({200, 0, 0});
  stageManager->DeletePieces();
  EXPECT_EQ(gm->streak, 2);
  EXPECT_EQ(gm->missedRings, 0);
}

// However each ring is passed, the gems it carried come back to their pool: a long run keeps as
// many out as the corridor ahead holds, and the pool stops growing. A collected gem flies on
// after its ring has gone back.
enum class Pass { Missed, Outer, Centre };

struct GemCase {
  const char* name;
  Pass pass;
};

class GemsComeBack : public StageManagerTest, public ::testing::WithParamInterface<GemCase> {};

TEST_P(GemsComeBack, HoweverTheirRingIsPassed) {
  // A ring that knows its centre from its outer parts.
  content.Write("Prefabs/Game/Ring.json", R"({"name": "Ring", "tag": "Ring",
    "components": [
      {"type": "RingController", "centerPoints": 5, "outerPoints": 1, "outerRingObject": "Ring/Outer",
       "topCollider": "Ring:SphereCollider[0]", "middleCollider": "Ring:SphereCollider[1]",
       "bottomCollider": "Ring:SphereCollider[2]"},
      {"type": "SphereCollider", "isTrigger": true}, {"type": "SphereCollider", "isTrigger": true},
      {"type": "SphereCollider", "isTrigger": true}],
    "children": [{"name": "Outer"}]})");
  Build();
  stageManager->StartGame();
  const Pass pass = GetParam().pass;
  size_t mostOut = 0;
  int passes = 0;
  engine::Ref<GemController> flying;
  engine::Ref<RingController> flyingRing;
  bool flewOnAfterItsRing = false;
  // A column a frame: 200 rings go by.
  for (int x = 0; x < 3000; ++x) {
    player->SetPosition({static_cast<float>(x), 0, 0});
    gm->streak = 3;  // every ring is hung with a gem
    for (engine::GameObject* go : scene->FindGameObjectsWithTag("Ring")) {
      auto* ring = go->GetComponent<RingController>();
      if (!ring || ring->collided || ring->transform().position().x > static_cast<float>(x))
        continue;
      if (pass == Pass::Missed) continue;
      engine::Ref<GemController> gem = ring->gem;
      ASSERT_TRUE(gem);
      ring->OnCollision(pass == Pass::Centre ? *ring->middleCollider : *ring->topCollider);
      ++passes;
      if (pass == Pass::Centre && !flying) {
        flying = gem;
        flyingRing = *ring;
      }
    }
    scene->Frame(1.0f / 60);
    if (flying && !flyingRing->gameObject().activeSelf() && flying->gameObject().activeSelf() &&
        flying->transform().localScale().x < 1.2f)
      flewOnAfterItsRing = true;
    mostOut = std::max(mostOut, stageManager->gems->unpooledCount());
  }
  if (pass == Pass::Missed)
    EXPECT_GE(gm->missedRings, 150);
  else
    EXPECT_GE(passes, 150);
  EXPECT_LE(mostOut, 8u);
  EXPECT_LE(stageManager->gems->pooledCount() + stageManager->gems->unpooledCount(), 9u);
  EXPECT_EQ(flewOnAfterItsRing, pass == Pass::Centre);
}

INSTANTIATE_TEST_SUITE_P(Passes, GemsComeBack,
                         ::testing::Values(GemCase{"Missed", Pass::Missed},
                                           GemCase{"Outer", Pass::Outer},
                                           GemCase{"Centre", Pass::Centre}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aerolune::test
