// Tests for applying configuration texts and for reading a server answer into one.
// Relies on RemoteConfig and the services test support: no scene, no network.
#include "rules/RemoteConfig.h"

#include "tests/services/ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace aerolune {
namespace {

// The common starting point of the table below. Its switches are on and its numbers are not zero,
// so an entry that is skipped can be told from one that sets false or zero.
RemoteConfig BuiltIn() {
  RemoteConfig c;
  c.Apply(RemoteConfig::kBuiltInText);
  return c;
}

TEST(RemoteConfigTest, BuiltInTextGivesTheFirstStartValues) {
  const RemoteConfig c = BuiltIn();
  EXPECT_TRUE(c.interstitialEnabled);
  EXPECT_EQ(c.interstitialIntitialDelay, 300.0f);
  EXPECT_EQ(c.interstitialIntervalDelay, 120.0f);
  EXPECT_TRUE(c.rateUsEnabled);
  EXPECT_EQ(c.rateUsShowLimit, 4);
  EXPECT_EQ(c.rateUsSessionDelay, 90.0f);
  EXPECT_EQ(c.rateUsInitialDelay, 14400.0f);
  EXPECT_EQ(c.rateUsIntervalDelay, 57600.0f);
}

// The built-in values come from applying the built-in text, not from the constructor: a plain
// object has both switches off and zero for the numbers checked here.
TEST(RemoteConfigTest, NothingIsSetBeforeATextIsApplied) {
  const RemoteConfig c;
  EXPECT_FALSE(c.interstitialEnabled);
  EXPECT_FALSE(c.rateUsEnabled);
  EXPECT_EQ(c.rateUsShowLimit, 0);
  EXPECT_EQ(c.interstitialIntitialDelay, 0.0f);
  EXPECT_EQ(c.rateUsIntervalDelay, 0.0f);
}

struct ApplyCase {
  const char* name;
  const char* text;
  std::function<void(RemoteConfig&)> expect;  // edits the built-in values to the expected ones
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ApplyCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const ApplyCase& c, std::ostream* os) {
  *os << c.name;
}

class ApplyRules : public ::testing::TestWithParam<ApplyCase> {};

// Both sides start from the same values, so a row has to name only the fields its text changes.
TEST_P(ApplyRules, StartingFromTheBuiltInValues) {
  RemoteConfig actual = BuiltIn();
  actual.Apply(GetParam().text);
  RemoteConfig expected = BuiltIn();
  GetParam().expect(expected);
  test::ExpectConfigEq(actual, expected);
}

// Fits texts whose entries are all skipped, and also the one that sets a switch to false and then
// back to true: entries apply from left to right and the last one wins.
const auto kUnchanged = [](RemoteConfig&) {};

// The text is cut at commas first, then each piece at its colon. The note row falls into "note":"a
// and "rate_us_initial_delay":5 and b", of which only the middle piece is a known key with a
// value. The two kinds of value fail differently: a switch turns false on anything but the bare
// word true, while a number that does not parse in full leaves the old value.
INSTANTIATE_TEST_SUITE_P(
    Table, ApplyRules,
    ::testing::Values(
        ApplyCase{"FalseWordSwitchesOff", R"("rate_us_enabled":false)",
                  [](RemoteConfig& c) { c.rateUsEnabled = false; }},
        ApplyCase{"TrueWordSwitchesOn", R"("rate_us_enabled":false,"rate_us_enabled":true)",
                  kUnchanged},
        ApplyCase{"CapitalisedTrueIsFalse", R"("rate_us_enabled":True)",
                  [](RemoteConfig& c) { c.rateUsEnabled = false; }},
        ApplyCase{"LeadingSpaceBeforeTrueIsFalse", R"("rate_us_enabled": true)",
                  [](RemoteConfig& c) { c.rateUsEnabled = false; }},
        ApplyCase{"QuotedTrueIsFalse", R"("interstitial_enabled":"true")",
                  [](RemoteConfig& c) { c.interstitialEnabled = false; }},
        ApplyCase{"KeyWithoutQuotesIsSkipped", R"(rate_us_enabled:false)", kUnchanged},
        ApplyCase{"KeyInOtherCaseIsSkipped", R"("Rate_Us_Enabled":false)", kUnchanged},
        ApplyCase{"KeyWithSpaceIsSkipped", R"( "rate_us_enabled":false)", kUnchanged},
        ApplyCase{"UnknownKeysAreSkippedAndTheRestApplies",
                  R"("colour":"red","rate_us_show_limit":6,"other":1)",
                  [](RemoteConfig& c) { c.rateUsShowLimit = 6; }},
        ApplyCase{"EntryWithoutColonIsSkipped", R"("rate_us_show_limit","rate_us_session_delay":7)",
                  [](RemoteConfig& c) { c.rateUsSessionDelay = 7.0f; }},
        ApplyCase{"NonNumberIsSkipped", R"("interstitial_intitial_delay":soon)", kUnchanged},
        ApplyCase{"EmptyNumberIsSkipped", R"("interstitial_intitial_delay":)", kUnchanged},
        ApplyCase{"NumberWithTrailingBraceIsSkipped", R"("interstitial_interval_delay":45})",
                  kUnchanged},
        ApplyCase{"FractionForTheCountIsSkipped", R"("rate_us_show_limit":4.5)", kUnchanged},
        ApplyCase{"FractionsAndSignsForDelays",
                  R"("rate_us_session_delay":12.5,"interstitial_intitial_delay":-3)",
                  [](RemoteConfig& c) {
                    // Delays take fractions and negative numbers as they stand, unlike the show
                    // limit, for which 4.5 is skipped.
                    c.rateUsSessionDelay = 12.5f;
                    c.interstitialIntitialDelay = -3.0f;
                  }},
        ApplyCase{"ValueIsTheTextBeforeASecondColon", R"("rate_us_show_limit":6:7)",
                  [](RemoteConfig& c) { c.rateUsShowLimit = 6; }},
        ApplyCase{"CommasSplitWithoutRegardForQuotes", R"("note":"a,"rate_us_initial_delay":5,b")",
                  [](RemoteConfig& c) { c.rateUsInitialDelay = 5.0f; }},
        ApplyCase{"EmptyTextChangesNothing", "", kUnchanged}),
    [](const auto& info) { return std::string(info.param.name); });

struct BodyCase {
  const char* name;
  const char* body;
  // std::nullopt stands for an answer without a usable params object. That is a different result
  // from a params object with no entries, which still gives a text.
  std::optional<std::string> text;
};

void PrintTo(const BodyCase& c, std::ostream* os) {
  *os << c.name;
}

class ServerAnswer : public ::testing::TestWithParam<BodyCase> {};

// The text is compared character by character, so order and spacing count. Spaces have to go
// because Apply reads a value of " true" as false, and the outer braces because a number followed
// by a brace is skipped.
TEST_P(ServerAnswer, BecomesTheCompactParameterText) {
  EXPECT_EQ(RemoteConfig::TextFromBody(GetParam().body), GetParam().text);
}

// Only the params object is read: masterKeyOnly repeats rate_us_enabled with false, yet the result
// holds just the true from params. The truncated body yields nothing at all, not the one entry
// that was complete.
INSTANTIATE_TEST_SUITE_P(
    Table, ServerAnswer,
    ::testing::Values(
        BodyCase{"CompactKeepsTheServerOrder",
                 R"({"params":{"rate_us_show_limit":3,"interstitial_enabled":false}})",
                 R"("rate_us_show_limit":3,"interstitial_enabled":false)"},
        BodyCase{"MasterKeyOnlyFlagsAreLeftOut",
                 R"({"params":{"rate_us_enabled":true},"masterKeyOnly":{"rate_us_enabled":false}})",
                 R"("rate_us_enabled":true)"},
        BodyCase{"SpacedAnswerIsCompacted", "{ \"params\" : {\n \"rate_us_show_limit\" : 3 } }",
                 R"("rate_us_show_limit":3)"},
        BodyCase{"StringsAndNestedValuesStayJson", R"({"params":{"a":"x","b":[1,2],"c":1.5}})",
                 R"("a":"x","b":[1,2],"c":1.5)"},
        BodyCase{"EmptyParams", R"({"params":{}})", ""},
        BodyCase{"ParamsNotAnObject", R"({"params":1})", std::nullopt},
        BodyCase{"NoParams", R"({"result":{}})", std::nullopt},
        BodyCase{"NotAnObject", R"([{"params":{}}])", std::nullopt},
        BodyCase{"NotJson", "<html>busy</html>", std::nullopt},
        BodyCase{"Truncated", R"({"params":{"rate_us_show_limit":3)", std::nullopt},
        BodyCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aerolune
