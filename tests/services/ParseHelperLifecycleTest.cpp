// ParseHelper's creation step, its request and the refetch on resume after a long pause.
// Relies on a fake HTTPS client and the fixed wall clock from the fixture.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/services/ServiceTestSupport.h"

namespace aerolune::test {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

// Takes the service object through creation, refetch, pause and resume with a fake client that
// answers at once and records its calls. Start() fetches before it returns, so the client, the
// settings and the first answer must be set up before it. A test then changes the answer between
// steps, and the values and the number of calls tell whether a request was made. The wall clock
// moves only when a test advances it.
engine::HttpResponse Answer(const std::string& params) {
  engine::HttpResponse r;
  r.status = 200;
  r.body = "{\"params\":{" + params + "}}";
  return r;
}

TEST_F(ServiceTest, CreationKeepsTheScreenAwakeAndAsksOnceWithTheIdHeader) {
  FakeHttpsClient& client = InstallFakeClient();
  client.response = Answer(R"("rate_us_show_limit":8)");
  // Both trailing slashes must go before the path is joined on: the expected address has a single
  // one after "parse".
  SetSetting("config.server", "https://config.example.test/parse//");

  const ParseHelper& parse = Start();

  EXPECT_EQ(screenSleepCalls_, 1);
  ASSERT_EQ(client.calls.size(), 1u);
  EXPECT_EQ(client.calls[0].url, "https://config.example.test/parse/aerolune/config");
  const engine::HttpHeaders expected{{"X-Parse-Application-Id", kTestAppId}};
  // Compares the whole list, so an extra header fails the test as surely as a missing one.
  EXPECT_EQ(client.calls[0].headers, expected);
  EXPECT_EQ(parse.rateUsShowLimit(), 8);
  EXPECT_FALSE(log_.Contains(kTestAppId));
}

TEST_F(ServiceTest, NoServerSetMeansNoRequestAndTheBuiltInValues) {
  // Installed so that a request would be seen; SetUp has left the server setting empty.
  FakeHttpsClient& client = InstallFakeClient();
  const ParseHelper& parse = Start();
  EXPECT_TRUE(client.calls.empty());
  EXPECT_TRUE(parse.interstitialEnabled());
  EXPECT_EQ(parse.interstitialIntitialDelay(), 300.0f);
  EXPECT_EQ(parse.interstitialIntervalDelay(), 120.0f);
  EXPECT_TRUE(parse.rateUsEnabled());
  EXPECT_EQ(parse.rateUsShowLimit(), 4);
  EXPECT_EQ(parse.rateUsSessionDelay(), 90.0f);
  // The flag picks between two delays in seconds: 14400 is 4 hours and 57600 is 16 hours.
  EXPECT_EQ(parse.SendRateUsDelay(true), 14400.0f);
  EXPECT_EQ(parse.SendRateUsDelay(false), 57600.0f);
}

TEST_F(ServiceTest, AnEmptyStoredAnswerIsWhatTheFallbackApplies) {
  // An empty text still counts as stored. The fallback applies it and changes nothing, so the
  // values stay as constructed and the built-in text is not used.
  engine::Preferences::Instance().SetString(ParseHelper::kPreferenceKey, "");
  ExpectConfigEq(Start().config(), RemoteConfig{});
}

TEST_F(ServiceTest, OmittedKeysKeepTheirValuesOnARefetch) {
  FakeHttpsClient& client = InstallFakeClient();
  SetSetting("config.server", "https://config.example.test");
  client.response = Answer(R"("rate_us_show_limit":8,"rate_us_session_delay":5)");
  ParseHelper& parse = Start();
  client.response = Answer(R"("rate_us_show_limit":2)");
  // Applies the new answer on top of the values already held: the limit goes from 8 to 2, and the
  // session delay of 5, left out this time, stays.
  parse.RequestParseConfig();
  EXPECT_EQ(parse.rateUsShowLimit(), 2);
  EXPECT_EQ(parse.rateUsSessionDelay(), 5.0f);
  EXPECT_FALSE(parse.interstitialEnabled());  // never delivered: still as constructed
}

struct ResumeCase {
  const char* name;
  std::chrono::system_clock::duration away;
  bool refetches;
};

void PrintTo(const ResumeCase& c, std::ostream* os) {
  *os << c.name;
}

class ParseHelperResume : public ServiceTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ParseHelperResume, RefetchesOnlyAfterMoreThanTwoHours) {
  FakeHttpsClient& client = InstallFakeClient();
  SetSetting("config.server", "https://config.example.test");
  client.response = Answer(R"("rate_us_show_limit":1)");
  ParseHelper& parse = Start();
  clock_->Advance(hours(5));  // time before the pause does not count
  scene().BroadcastApplicationPause(true);
  // A different answer for the second request, so a refetch shows in the value as well as in the
  // call count.
  client.response = Answer(R"("rate_us_show_limit":2)");

  clock_->Advance(GetParam().away);
  scene().BroadcastApplicationPause(false);

  EXPECT_EQ(client.calls.size(), GetParam().refetches ? 2u : 1u);
  EXPECT_EQ(parse.rateUsShowLimit(), GetParam().refetches ? 2 : 1);
}

// The limit itself does not count as exceeded: 7200 seconds away gives no request, 7201 gives one.
INSTANTIATE_TEST_SUITE_P(Table, ParseHelperResume,
                         ::testing::Values(ResumeCase{"ShortPause", seconds(30), false},
                                           ResumeCase{"ExactlyTwoHours", hours(2), false},
                                           ResumeCase{"TwoHoursAndOneSecond", hours(2) + seconds(1),
                                                      true},
                                           ResumeCase{"ADay", hours(24), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceTest, EachPauseRestartsTheMeasure) {
  FakeHttpsClient& client = InstallFakeClient();
  SetSetting("config.server", "https://config.example.test");
  // No answer was set for the fake client, but the request made at creation is still recorded. It
  // is the one call expected at the end.
  Start();
  scene().BroadcastApplicationPause(true);
  clock_->Advance(hours(1));
  scene().BroadcastApplicationPause(false);
  clock_->Advance(hours(3));  // in the game, not paused
  scene().BroadcastApplicationPause(true);
  // The two pauses add up to 2 hours and 30 seconds, and 5 hours and 30 seconds have passed since
  // the first began. Either measure would cause a refetch; the second pause alone, 1 hour and 30
  // seconds, does not.
  clock_->Advance(hours(1) + seconds(30));
  scene().BroadcastApplicationPause(false);
  EXPECT_EQ(client.calls.size(), 1u);
}

}  // namespace
}  // namespace aerolune::test
