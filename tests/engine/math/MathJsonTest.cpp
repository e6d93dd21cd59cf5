// Checks the JSON forms of Color, Curve and Gradient: accepted spellings, round trips and the
// messages for malformed values. Relies on GoogleTest, nlohmann::json and engine/math/MathJson.
#include "engine/math/MathJson.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace engine {
namespace {

using nlohmann::json;

// Parses small JSON values into Color, Curve and Gradient and compares them with objects built
// directly, then writes objects out and reads them back. Malformed input goes through a table that
// pairs each text with the exact message of the MathJsonError it must raise. Infinity matters here
// because it marks a stepped curve tangent and JSON has no number for it, so it travels as the
// strings "inf" and "-inf".
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(MathJson, ColorSpellings) {
  // Three channels leave alpha at 1.
  EXPECT_EQ(ColorFromJson(json::parse("[0.5, 0.25, 1]")), Color(0.5f, 0.25f, 1.0f, 1.0f));
  EXPECT_EQ(ColorFromJson(json::parse("[0, 0, 0, 0.5]")), Color(0.0f, 0.0f, 0.0f, 0.5f));
  // Hex pairs are divided by 255, so 80 is 128/255 and the 33 below is 51/255. Upper and lower
  // case digits are both accepted.
  EXPECT_EQ(ColorFromJson("#FF0080"), Color(1.0f, 0.0f, 128.0f / 255.0f, 1.0f));
  EXPECT_EQ(ColorFromJson("#ff008033"), Color(1.0f, 0.0f, 128.0f / 255.0f, 51.0f / 255.0f));
}

TEST(MathJson, CurveSpellings) {
  Curve fromNumber = CurveFromJson(json(2.5));
  EXPECT_EQ(fromNumber, Curve::Constant(2.5f));

  // A key is [time, value, inTangent, outTangent], and the two-number form gets zero tangents. The
  // keys are given in reverse, so the checks also show that loading sorts them by time.
  Curve curve = CurveFromJson(json::parse(R"({"keys": [[1, 3, 0.5, -0.5], [0, 2]]})"));
  ASSERT_EQ(curve.Length(), 2u);
  EXPECT_EQ(curve.keys()[0], (Keyframe{0.0f, 2.0f, 0.0f, 0.0f}));
  EXPECT_EQ(curve.keys()[1], (Keyframe{1.0f, 3.0f, 0.5f, -0.5f}));

  Curve stepped = CurveFromJson(json::parse(R"({"keys": [[0, 1, 0, "inf"], [1, 2, "-inf", 0]]})"));
  EXPECT_EQ(stepped.keys()[0].outTangent, kInf);
  EXPECT_EQ(stepped.keys()[1].inTangent, -kInf);
  // Halfway through a stepped interval the left key's value, 1, still holds.
  EXPECT_EQ(stepped.Evaluate(0.5f), 1.0f);

  // An empty key list is accepted and evaluates to 0, unlike a missing "keys" field, which is an
  // error.
  EXPECT_EQ(CurveFromJson(json::parse(R"({"keys": []})")).Evaluate(1.0f), 0.0f);
}

TEST(MathJson, GradientSpellings) {
  // In JSON the time comes first, whereas the key structs put it last. [1, 0, 0, 1] is therefore
  // blue at time 1, not opaque red, and it sorts after the red key at time 0.
  Gradient gradient = GradientFromJson(
      json::parse(R"({"colors": [[1, 0, 0, 1], [0, 1, 0, 0]], "alphas": [[0.5, 0.25]]})"));
  ASSERT_EQ(gradient.colorKeys().size(), 2u);
  EXPECT_EQ(gradient.colorKeys()[0], (GradientColorKey{Color::Red(), 0.0f}));
  EXPECT_EQ(gradient.colorKeys()[1], (GradientColorKey{Color::Blue(), 1.0f}));
  ASSERT_EQ(gradient.alphaKeys().size(), 1u);
  // Alpha 0.25 at time 0.5, the reverse of the order in the JSON pair.
  EXPECT_EQ(gradient.alphaKeys()[0], (GradientAlphaKey{0.25f, 0.5f}));

  // Either list may be missing; the evaluation defaults then apply.
  EXPECT_EQ(GradientFromJson(json::object()).Evaluate(0.5f), Color::White());
  EXPECT_EQ(GradientFromJson(json::parse(R"({"alphas": [[0, 0.5]]})")).Evaluate(0.5f),
            Color(1.0f, 1.0f, 1.0f, 0.5f));
}

TEST(MathJson, RoundTripsThroughText) {
  // Values that are not exact in decimal, so any narrowing or rounding on the way shows.
  const float third = 1.0f / 3.0f;
  for (const Color& c : {Color(third, 0.1f, 0.7f, 0.9f), Color::Clear(), Color::White()}) {
    // Going through dump and parse, rather than handing the json object straight back, also tests
    // how the numbers are printed. Equality is exact, so every float must survive unchanged.
    EXPECT_EQ(ColorFromJson(json::parse(ToJson(c).dump())), c);
  }

  // The two keys at 0.5 must keep their order, since it decides the direction of the jump. The
  // last two keys carry the infinite tangents that have to pass through their string form.
  for (const Curve& curve : {Curve(), Curve::Constant(third),
                             Curve({{0.0f, 0.1f, 0.0f, 0.0f},
                                    {0.5f, third, -1.25f, 3.0f},
                                    {0.5f, 2.0f, 0.0f, kInf},
                                    {7.0f, -4.0f, -kInf, 0.0f}})}) {
    EXPECT_EQ(CurveFromJson(json::parse(ToJson(curve).dump())), curve) << ToJson(curve).dump();
  }

  // Two colour keys share time 0.1, so their order must survive too. The key colours are all
  // opaque because a JSON colour key holds only r, g and b.
  for (const Gradient& gradient :
       {Gradient(),
        Gradient({{Color(third, 0.2f, 0.3f), 0.1f}, {Color::Green(), 0.1f}, {Color::Red(), 1.0f}},
                 {{0.7f, 0.0f}, {third, 0.6f}})}) {
    EXPECT_EQ(GradientFromJson(json::parse(ToJson(gradient).dump())), gradient)
        << ToJson(gradient).dump();
  }
}

// One malformed value. The input is JSON text, so a colour string needs its own quotes inside the
// C++ literal, and the message is the complete expected text.
struct ErrorCase {
  const char* what;
  // A common signature lets one table hold parsers for three different result types.
  std::function<void(const json&)> parse;
  const char* input;
  const char* message;
};

// The three wrappers drop the parsed value, as only the exception matters to the table.
void ParseColor(const json& j) {
  ColorFromJson(j);
}
void ParseCurve(const json& j) {
  CurveFromJson(j);
}
void ParseGradient(const json& j) {
  GradientFromJson(j);
}

class MathJsonErrors : public ::testing::TestWithParam<ErrorCase> {};

// The message is compared whole: the loader prefixes file and field, so anything extra here
// would be printed twice.
TEST_P(MathJsonErrors, ThrowsMathJsonErrorWithShortMessage) {
  const ErrorCase& c = GetParam();
  // Parsed before the try block, so a typing mistake in a table entry surfaces as a JSON syntax
  // error and not as the error under test.
  json input = json::parse(c.input);
  // Only MathJsonError is caught. Any other exception, such as one from the JSON library itself,
  // escapes and fails the test, so the converters have to report bad values with their own type.
  try {
    c.parse(input);
    // Reached only if the parser accepted the input; FAIL records that and returns.
    FAIL() << c.what << ": no error for " << c.input;
  } catch (const MathJsonError& e) {
    EXPECT_EQ(std::string(e.what()), c.message) << c.what << ": " << c.input;
  }
}

// Some entries fix which check wins. 1e300 is outside the channel range as well, yet must be
// reported as out of range for a float, as must the time 1e39, since a float ends near 3.4e38. A
// boolean does not count as a number. A curve key with three numbers is refused because tangents
// come as a pair, and a bad tangent gets its own message only when the key has four entries.
INSTANTIATE_TEST_SUITE_P(
    MathJson, MathJsonErrors,
    ::testing::Values(
        ErrorCase{"color", ParseColor, "[1, 0]", "expected array of 3 or 4 numbers"},
        ErrorCase{"color", ParseColor, "[1, 0, 0, 1, 1]", "expected array of 3 or 4 numbers"},
        ErrorCase{"color", ParseColor, R"([1, "0", 0])", "expected array of 3 or 4 numbers"},
        ErrorCase{"color", ParseColor, "[1, true, 0]", "expected array of 3 or 4 numbers"},
        ErrorCase{"color", ParseColor, "{}", "expected array of 3 or 4 numbers"},
        ErrorCase{"color", ParseColor, "null", "expected array of 3 or 4 numbers"},
        ErrorCase{"color", ParseColor, "[255, 0, 0]", "channel values must be within 0..1"},
        ErrorCase{"color", ParseColor, "[0, 0, 0, -0.5]", "channel values must be within 0..1"},
        ErrorCase{"color", ParseColor, "[1e300, 0, 0]", "number out of range"},
        ErrorCase{"color", ParseColor, R"("FF0000")",
                  R"(expected color string "#RRGGBB" or "#RRGGBBAA")"},
        ErrorCase{"color", ParseColor, R"("#FF00")",
                  R"(expected color string "#RRGGBB" or "#RRGGBBAA")"},
        ErrorCase{"color", ParseColor, R"("#GG0000")",
                  R"(expected color string "#RRGGBB" or "#RRGGBBAA")"},
        ErrorCase{"color", ParseColor, R"("#FF00000")",
                  R"(expected color string "#RRGGBB" or "#RRGGBBAA")"},
        ErrorCase{"curve", ParseCurve, R"("fast")",
                  R"(expected number or object with "keys" array)"},
        ErrorCase{"curve", ParseCurve, R"({"key": []})",
                  R"(expected number or object with "keys" array)"},
        ErrorCase{"curve", ParseCurve, R"({"keys": {}})",
                  R"(expected number or object with "keys" array)"},
        ErrorCase{"curve", ParseCurve, R"({"keys": [[0]]})",
                  "expected key [time, value] or [time, value, inTangent, outTangent]"},
        ErrorCase{"curve", ParseCurve, R"({"keys": [[0, 1, 2]]})",
                  "expected key [time, value] or [time, value, inTangent, outTangent]"},
        ErrorCase{"curve", ParseCurve, R"({"keys": [[0, "1"]]})",
                  "expected key [time, value] or [time, value, inTangent, outTangent]"},
        ErrorCase{"curve", ParseCurve, R"({"keys": [5]})",
                  "expected key [time, value] or [time, value, inTangent, outTangent]"},
        ErrorCase{"curve", ParseCurve, R"({"keys": [[0, 1, "step", 0]]})",
                  R"(expected tangent to be a number, "inf" or "-inf")"},
        ErrorCase{"curve", ParseCurve, R"({"keys": [[0, 1, 0, null]]})",
                  R"(expected tangent to be a number, "inf" or "-inf")"},
        ErrorCase{"curve", ParseCurve, R"({"keys": [[1e39, 1]]})", "number out of range"},
        ErrorCase{"gradient", ParseGradient, "[]",
                  R"(expected object with "colors" and "alphas" arrays)"},
        ErrorCase{"gradient", ParseGradient, R"({"colors": {}})",
                  R"(expected "colors" to be an array)"},
        ErrorCase{"gradient", ParseGradient, R"({"alphas": 1})",
                  R"(expected "alphas" to be an array)"},
        ErrorCase{"gradient", ParseGradient, R"({"colors": [[0, 1, 0]]})",
                  "expected color key [time, r, g, b]"},
        ErrorCase{"gradient", ParseGradient, R"({"colors": [[0, 1, 0, 0, 1]]})",
                  "expected color key [time, r, g, b]"},
        ErrorCase{"gradient", ParseGradient, R"({"alphas": [[0]]})",
                  "expected alpha key [time, alpha]"},
        ErrorCase{"gradient", ParseGradient, R"({"alphas": [[0, 1, 1]]})",
                  "expected alpha key [time, alpha]"},
        ErrorCase{"gradient", ParseGradient, R"({"colors": [[1.5, 1, 0, 0]]})",
                  "key times must be within 0..1"},
        ErrorCase{"gradient", ParseGradient, R"({"alphas": [[-0.1, 1]]})",
                  "key times must be within 0..1"},
        ErrorCase{"gradient", ParseGradient, R"({"colors": [[0, 2, 0, 0]]})",
                  "channel values must be within 0..1"},
        ErrorCase{"gradient", ParseGradient, R"({"alphas": [[0, 2]]})",
                  "channel values must be within 0..1"}));

}  // namespace
}  // namespace engine
