// The one list of the screens' template paths, in the order the screen manager
// loads them. A screen's name, which the summary, the autopilot and the tests
// read, is its template's file name. Relies on the standard library.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace aerolune {

enum class ScreenTemplate {
  Global,
  MainMenu,
  GameScreen,
  GameOver,
  Customize,
  Continue,
  Pause,
  Confirmation,
  RateUs,
  Leaderboard,
};

inline constexpr std::array<const char*, 10> kScreenTemplatePaths = {
    "Prefabs/UI/Global",      "Prefabs/UI/Main Menu",        "Prefabs/UI/Game Screen",
    "Prefabs/UI/Game Over",   "Prefabs/UI/Customize Screen", "Prefabs/UI/Continue",
    "Prefabs/UI/Pause",       "Prefabs/UI/Confirmation",     "Prefabs/UI/Rate Us",
    "Prefabs/UI/Leaderboard",
};

constexpr const char* ScreenTemplatePath(ScreenTemplate screen) {
  return kScreenTemplatePaths[static_cast<size_t>(screen)];
}

// "Main Menu" for "Prefabs/UI/Main Menu".
constexpr std::string_view ScreenName(ScreenTemplate screen) {
  const std::string_view path = ScreenTemplatePath(screen);
  return path.substr(path.rfind('/') + 1);
}

// A path of UI elements under a screen's root, as scripted clicks name them.
inline std::string ScreenPath(ScreenTemplate screen, std::string_view element) {
  return std::string(ScreenName(screen)) + "/" + std::string(element);
}

}  // namespace aerolune
