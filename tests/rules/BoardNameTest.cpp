// The leaderboard name rule against a small font of printable ASCII and two Chinese
// characters: lengths counted in characters, not bytes, spaces at the ends dropped, and the
// first character the font lacks named.
#include <gtest/gtest.h>

#include <string>

#include "rules/BoardName.h"

namespace {

using aerolune::BoardNameProblem;

// The drawable test handed to CheckBoardName. It takes 0x20 through 0x7E, so a space passes while
// a tab (0x09) and DEL (0x7F) do not. U+FFFD is outside the set too, which is why broken bytes
// come out as Undrawable.
bool SmallFont(char32_t c) {
  return (c >= 0x20 && c < 0x7F) || c == U'疾' || c == U'风';
}

// Length is judged after trimming and before drawability: twelve letters with two spaces on each
// side pass, and thirteen snowmen are TooLong although the font has none of them.
TEST(BoardName, TheRuleSaysWhichNamesPassAndWhyOthersDoNot) {
  const struct {
    const char* what;
    std::string name;
    BoardNameProblem problem;
    // Empty for the other problems. Malformed UTF-8 is named by EF BF BD, the encoding of U+FFFD,
    // not by the raw bytes of the input.
    std::string character;  // named for Undrawable
  } cases[] = {
      {"a plain name", "Ace", BoardNameProblem::None, ""},
      {"one character", "A", BoardNameProblem::None, ""},
      {"twelve characters", "Wwwwwwwwwwww", BoardNameProblem::None, ""},
      {"thirteen characters", "Wwwwwwwwwwwww", BoardNameProblem::TooLong, ""},
      {"twelve Chinese characters, 36 bytes", "疾风疾风疾风疾风疾风疾风", BoardNameProblem::None,
       ""},
      {"thirteen Chinese characters", "疾风疾风疾风疾风疾风疾风疾", BoardNameProblem::TooLong, ""},
      {"spaces inside", "Sky Pilot", BoardNameProblem::None, ""},
      {"twelve once the ends are trimmed", "  Wwwwwwwwwwww  ", BoardNameProblem::None, ""},
      {"empty", "", BoardNameProblem::Empty, ""},
      {"spaces only", "   ", BoardNameProblem::OnlySpaces, ""},
      {"a character the font lacks", "Ace☃", BoardNameProblem::Undrawable, "☃"},
      {"the first of two it lacks", "é☃", BoardNameProblem::Undrawable, "é"},
      {"an emoji outside the basic plane", "Go🚁", BoardNameProblem::Undrawable, "🚁"},
      {"a control character", "Ace\x07", BoardNameProblem::Undrawable, "\x07"},
      {"a tab inside", "A\tB", BoardNameProblem::Undrawable, "\t"},
      {"a broken byte", "Ace\xFF", BoardNameProblem::Undrawable, "\xEF\xBF\xBD"},
      {"a cut sequence", "Ace\xE7\x96", BoardNameProblem::Undrawable, "\xEF\xBF\xBD"},
      {"an overlong slash", "A\xC0\xAF", BoardNameProblem::Undrawable, "\xEF\xBF\xBD"},
      {"too long beats undrawable", "☃☃☃☃☃☃☃☃☃☃☃☃☃", BoardNameProblem::TooLong, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const aerolune::BoardNameCheck check = aerolune::CheckBoardName(c.name, SmallFont);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.ok(), c.problem == BoardNameProblem::None);
    EXPECT_EQ(check.character, c.character);
  }
}

// A tab at the end goes as well, and the space inside stays. Text of spaces trims to nothing, so
// CheckBoardName has to look at the untrimmed name to tell OnlySpaces from Empty.
TEST(BoardName, TrimmingDropsSpacesAtTheEndsOnly) {
  EXPECT_EQ(aerolune::TrimBoardName("  Sky Pilot \t"), "Sky Pilot");
  EXPECT_EQ(aerolune::TrimBoardName("   "), "");
}

}  // namespace
