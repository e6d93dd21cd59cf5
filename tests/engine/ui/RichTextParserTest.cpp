// Rich text tag parsing: nesting, unknown and malformed tags, unclosed tags.
// Relies on RichTextParser alone.
#include <gtest/gtest.h>

#include "engine/ui/RichTextParser.h"

namespace aerolune::test {
namespace {

using engine::Color;
using engine::RichSpan;
using engine::RichTextParser;

const Color kBase = Color::White();
const Color kRed{1, 0, 0, 1};
// The alpha byte 80 in the tags is hexadecimal for 128, so 128/255, about 0.502.
const Color kGreenHalf{0, 1, 0, 128.0f / 255.0f};
// Differs from the sizes used in the tags (50, 20 and 12.5), so a size that is not applied or not
// restored shows up.
constexpr float kSize = 36;

TEST(RichTextParser, Cases) {
  // Colour and size are tracked apart. In the crossed case </color> ends red while size 20 stays,
  // so b is base colour at 20, and </size> then returns c to 36. A rejected tag does not split the
  // text around it: "a</size>b" stays one span. Empty input gives no spans rather than one empty
  // span.
  struct Case {
    const char* name;
    const char* input;
    std::vector<RichSpan> expected;
  } cases[] = {
      {"plain", "最佳: 12", {{"最佳: 12", kBase, kSize}}},
      {"colour",
       "a<color=#FF0000>b</color>c",
       {{"a", kBase, kSize}, {"b", kRed, kSize}, {"c", kBase, kSize}}},
      {"colour with alpha, lower case", "<color=#00ff0080>g</color>", {{"g", kGreenHalf, kSize}}},
      {"nested colour in size",
       "<size=50>x<color=#FF0000>y</color>z</size>",
       {{"x", kBase, 50}, {"y", kRed, 50}, {"z", kBase, 50}}},
      {"nested colours restore the outer one",
       "<color=#FF0000>r<color=#00FF0080>g</color>r</color>",
       {{"r", kRed, kSize}, {"g", kGreenHalf, kSize}, {"r", kRed, kSize}}},
      {"crossed closings close their own kind",
       "<color=#FF0000><size=20>a</color>b</size>c",
       {{"a", kRed, 20}, {"b", kBase, 20}, {"c", kBase, kSize}}},
      {"unknown tag kept as text", "<b>bold</b>", {{"<b>bold</b>", kBase, kSize}}},
      {"bad colour kept as text", "<color=red>x</color>", {{"<color=red>x</color>", kBase, kSize}}},
      {"bad size kept as text", "<size=-3>x", {{"<size=-3>x", kBase, kSize}}},
      {"unclosed tag runs to the end",
       "a<color=#FF0000>bc",
       {{"a", kBase, kSize}, {"bc", kRed, kSize}}},
      {"closing with nothing open kept", "a</size>b", {{"a</size>b", kBase, kSize}}},
      {"lone angle bracket", "1 < 2 > 0", {{"1 < 2 > 0", kBase, kSize}}},
      {"unterminated tag", "x<color=#FF0000", {{"x<color=#FF0000", kBase, kSize}}},
      {"fractional size and quotes", "<size=\"12.5\">s</size>", {{"s", kBase, 12.5f}}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto spans = RichTextParser::Parse(c.input, kBase, kSize);
    // The counts must agree before the loop indexes both lists. A mismatch ends the whole test, so
    // later rows do not run.
    ASSERT_EQ(spans.size(), c.expected.size());
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].text, c.expected[i].text) << i;
      // The tolerance is finer than one colour step, 1/255 or about 0.004, so a channel wrong by
      // one still fails.
      EXPECT_NEAR(spans[i].color.r, c.expected[i].color.r, 1e-3f) << i;
      EXPECT_NEAR(spans[i].color.g, c.expected[i].color.g, 1e-3f) << i;
      EXPECT_NEAR(spans[i].color.b, c.expected[i].color.b, 1e-3f) << i;
      EXPECT_NEAR(spans[i].color.a, c.expected[i].color.a, 1e-3f) << i;
      // Sizes are compared exactly, which works because 12.5 has an exact float form.
      EXPECT_EQ(spans[i].size, c.expected[i].size) << i;
    }
  }
}

}  // namespace
}  // namespace aerolune::test
