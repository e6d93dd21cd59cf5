// The headless game with helpers for the screens: scripted clicks and keys
// from the current frame, the screen manager and its current screen's name.
// Relies on TestWorld and the input script format.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "tests/support/TestWorld.h"
#include "ui/UIManager.h"

namespace aerolune::test {

class UiWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::SetPlatformOverride(engine::Platform::DevelopmentHost);
    world = std::make_unique<TestWorld>(options);
    ASSERT_TRUE(world->started());
    world->Step(2);
    gm = GameManager::instance.Get();
    ASSERT_NE(gm, nullptr);
    ui = engine::RefCast<UIManager>(gm->uiManager).Get();
    ASSERT_NE(ui, nullptr);
  }
  void TearDown() override {
    world.reset();
    engine::Input::SetPlatformOverride(std::nullopt);
    engine::Time::SetTimeScale(1.0f);
  }

  // Lines of an input script, each without its frame; they run from the next frame on.
  void Script(const std::string& lines) {
    std::string text;
    size_t start = 0;
    int offset = 0;
    while (start < lines.size()) {
      size_t end = lines.find('\n', start);
      if (end == std::string::npos) end = lines.size();
      if (end > start)
        text +=
            std::to_string(world->frame() + offset) + " " + lines.substr(start, end - start) + "\n";
      offset += 3;  // a tap needs a press and a release a frame apart
      start = end + 1;
    }
    engine::Input::SetScript(engine::InputScript::Parse(text, "ui-test"));
    world->Step(offset + 1);
  }
  void Click(const std::string& path) { Script("click " + path); }
  void Back() { Script("key Escape"); }

  std::string Screen() const { return ui->currentScreenName(); }

  // Starts a run from the menu and lets it fall into the floor.
  void RunUntilGameOver() {
    Click("Main Menu/ScreenButton");
    ASSERT_EQ(Screen(), "Game Screen");
    ASSERT_TRUE(world->StepUntil([&] { return Screen() == "Game Over"; }, 60 * 20));
  }

  WorldOptions options;
  std::unique_ptr<TestWorld> world;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
};

}  // namespace aerolune::test
