// A small live scene for game rules: a fresh in-memory preference store, a
// temporary content root with minimal templates, and a GameManager.
// Relies on TempContent and the game's registration.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/Registration.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Preferences.h"
#include "game/GameManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempContent.h"

namespace aerolune::test {

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Random::Shared().Seed(1);
    engine::Preferences::SetInstance(engine::Preferences::OpenInMemory());
    WriteTemplates();
    RegisterEverything();
  }
  void TearDown() override {
    scene.reset();
    engine::Preferences::SetInstance(nullptr);
  }

  // Minimal templates for the corridor; a test may add more before MakeManager.
  void WriteTemplates() {
    const char* piece = R"({"name": "%s", "children": [{"name": "Top"}, {"name": "Bottom"}]})";
    char buf[256];
    std::snprintf(buf, sizeof buf, piece, "StagePiece");
    content.Write("Prefabs/Game/StagePiece.json", buf);
    std::snprintf(buf, sizeof buf, piece, "StagePieceDark");
    content.Write("Prefabs/Game/StagePieceDark.json", buf);
    content.Write("Prefabs/Game/Ring.json", R"({"name": "Ring", "tag": "Ring",
      "components": [{"type": "RingController", "centerPoints": 5, "outerPoints": 1,
                      "outerRingObject": "Ring/Outer"}],
      "children": [{"name": "Outer"}]})");
    content.Write("Prefabs/Game/Gem.json",
                  R"({"name": "Gem", "components": [{"type": "GemController"}]})");
  }

  GameManager& MakeManager() {
    scene = std::make_unique<engine::Scene>();
    auto& go = scene->CreateDetached("GameManager");
    auto& gm = static_cast<GameManager&>(
        go.AddComponent(*engine::TypeRegistry::Find(typeid(GameManager))));
    // Three word lists as the scene has them.
    gm.wordVault = {{{"Nice"}}, {{"Great"}}, {{"Superb"}}};
    gm.speedCurve = engine::Curve::Constant(0.2f);
    scene->Spawn(go);
    return gm;
  }

  LogCapture log;
  TempContent content;
  std::unique_ptr<engine::Scene> scene;
};

}  // namespace aerolune::test
