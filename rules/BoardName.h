// Which names a player may show on the leaderboard: 1 to 12 characters, not only spaces, each
// one the game's font can draw; and why a name is refused.
// Relies on the standard library only; the caller says which characters the font holds.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace aerolune {

inline constexpr int kBoardNameMaxLength = 12;

enum class BoardNameProblem {
  None,
  Empty,       // nothing typed
  OnlySpaces,  // the board would show an empty row
  TooLong,     // more than kBoardNameMaxLength characters
  Undrawable,  // a character the font cannot draw (or a control character, or broken UTF-8)
};

struct BoardNameCheck {
  BoardNameProblem problem = BoardNameProblem::None;
  // The first character the font cannot draw, as UTF-8, for Undrawable.
  std::string character;
  bool ok() const { return problem == BoardNameProblem::None; }
};

// The name as it would be sent: spaces at either end dropped.
std::string TrimBoardName(std::string_view name);

// Checks the name as typed, once trimmed. Characters are code points; canDraw says whether the
// font has a glyph for one.
BoardNameCheck CheckBoardName(std::string_view name, const std::function<bool(char32_t)>& canDraw);

}  // namespace aerolune
