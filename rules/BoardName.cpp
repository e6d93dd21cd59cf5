// The leaderboard name rule. Relies on a small UTF-8 decoder of its own, so that broken bytes
// are refused rather than guessed at.
#include "rules/BoardName.h"

#include <optional>

namespace aerolune {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

// The code point starting at text[at] and its length in bytes; nullopt for malformed UTF-8
// (a stray continuation byte, a cut sequence, an overlong form or a surrogate).
std::optional<std::pair<char32_t, size_t>> DecodeAt(std::string_view text, size_t at) {
  const auto b0 = static_cast<unsigned char>(text[at]);
  if (b0 < 0x80) return std::pair<char32_t, size_t>{b0, 1};
  size_t length = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  if (at + length > text.size()) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[at + i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kShortest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return std::nullopt;
  return std::pair<char32_t, size_t>{cp, length};
}

}  // namespace

std::string TrimBoardName(std::string_view name) {
  size_t first = 0, last = name.size();
  while (first < last && IsSpace(name[first])) ++first;
  while (last > first && IsSpace(name[last - 1])) --last;
  return std::string(name.substr(first, last - first));
}

BoardNameCheck CheckBoardName(std::string_view typed,
                              const std::function<bool(char32_t)>& canDraw) {
  if (typed.empty()) return {BoardNameProblem::Empty, {}};
  const std::string name = TrimBoardName(typed);
  if (name.empty()) return {BoardNameProblem::OnlySpaces, {}};
  int characters = 0;
  std::optional<BoardNameCheck> undrawable;
  for (size_t at = 0; at < name.size();) {
    const auto decoded = DecodeAt(name, at);
    if (!decoded) {
      // Shown as the replacement character: the bytes themselves cannot be drawn.
      if (!undrawable) undrawable = BoardNameCheck{BoardNameProblem::Undrawable, "\xEF\xBF\xBD"};
      ++at;
      ++characters;
      continue;
    }
    const auto [cp, length] = *decoded;
    const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
    if (!undrawable && (control || !canDraw || !canDraw(cp)))
      undrawable = BoardNameCheck{BoardNameProblem::Undrawable, std::string(name, at, length)};
    at += length;
    ++characters;
  }
  // Length first: a player who pasted a paragraph needs to hear that before a stray glyph.
  if (characters > kBoardNameMaxLength) return {BoardNameProblem::TooLong, {}};
  if (undrawable) return *undrawable;
  return {};
}

}  // namespace aerolune
