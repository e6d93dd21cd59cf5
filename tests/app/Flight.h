// A player's flight through the engine for the leaderboard tests: taps fed to the input layer
// where touches arrive (so a recording keeps them), a run flown into the floor, a restart.
// Relies on TestWorld, GameManager and UIManager.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/input/Input.h"
#include "game/GameManager.h"
#include "tests/support/TestWorld.h"
#include "ui/UIManager.h"

namespace aerolune::test {

inline std::string Screen() {
  const GameManager* gm = GameManager::instance.Get();
  const UIManager* ui = gm ? engine::RefCast<UIManager>(gm->uiManager).Get() : nullptr;
  return ui ? ui->currentScreenName() : "";
}

// A finger on the screen: a tap asked for goes down in the next frame and up in the one after,
// fed to the input layer where a player's touches arrive, so the recording keeps them.
class Finger {
 public:
  explicit Finger(TestWorld& world) : world_(world) {
    world.SetPilot([this](int) {
      if (down_) {
        engine::Input::ReleasePointer();
        down_ = false;
      } else if (at_) {
        engine::Input::PressPointer(*at_ * engine::Input::screenSize());
        at_.reset();
        down_ = true;
      }
    });
  }
  ~Finger() { world_.SetPilot({}); }
  // Taps at a fraction of the screen and waits for the release.
  void Tap(glm::vec2 fraction) {
    at_ = fraction;
    world_.Step(3);
  }

 private:
  TestWorld& world_;
  std::optional<glm::vec2> at_;
  bool down_ = false;
};

// Starts a run from the main menu, lets the helicopter fall to the floor and waits for the
// game-over screen. Returns the run's score.
inline int FlyToGameOver(TestWorld& world, Finger& finger) {
  GameManager& gm = *GameManager::instance;
  world.Step(5);  // the main menu takes taps once it shows
  finger.Tap({0.5f, 0.5f});
  EXPECT_TRUE(gm.playing) << "the tap started no run; the screen is " << Screen();
  EXPECT_TRUE(world.StepUntil([&] { return !gm.playing; }, 60 * 30));
  world.Step(30);
  return gm.score;
}

// Taps the game-over screen away, away from its revive control.
inline void Restart(TestWorld& world, Finger& finger) {
  finger.Tap({0.1f, 0.9f});
  EXPECT_TRUE(world.StepUntil([] { return Screen() == std::string("Main Menu"); }, 120))
      << "still on " << Screen();
}

// Steps frames until pred holds, for at most ten seconds of the wall clock: answers of the
// background requests come in on their own time, however fast the frames go.
template <typename Pred>
bool WaitFor(TestWorld& world, Pred pred) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!pred() && std::chrono::steady_clock::now() < until) {
    world.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return pred();
}

// Lets the frames run for a while of the wall clock, so what would still arrive has arrived.
inline void Settle(TestWorld& world) {
  WaitFor(world, [until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300)] {
    return std::chrono::steady_clock::now() >= until;
  });
}

}  // namespace aerolune::test
