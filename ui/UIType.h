// UIType: which of the two run-shaping screens was shown last.
// Relies on nothing.
#pragma once

namespace aerolune {

enum class UIType { MainMenu = 0, GameScreen = 1, GameOver = 2 };

}  // namespace aerolune
