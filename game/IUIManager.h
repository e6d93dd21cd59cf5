// IUIManager: what the run asks of the screens (switching them for the run's
// moments, the score and gem labels, the ring message and the gem pop-up, the
// back key), so the game manager can call the screen manager without knowing
// it. The screen manager implements it and registers itself as the game
// manager's `uiManager`. Relies on the engine's components and UI rectangles.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace aerolune {

class IUIManager : public engine::Behaviour {
 public:
  // The run's moments, in the order the game manager reaches them.
  virtual void StartGame() = 0;
  virtual void GameOver() = 0;
  virtual void RestartGame() = 0;

  virtual void setScore(int score) = 0;
  virtual void setGems(int amount, int added) = 0;
  virtual void StreakMessage(int points, const std::string& word) = 0;
  virtual void GainGem() = 0;
  virtual void BackButtonPressed() = 0;

  // The on-screen gem counter, where a collected gem flies; empty until the overlay exists.
  virtual engine::RectTransform* gemIcon() const = 0;
};

}  // namespace aerolune
