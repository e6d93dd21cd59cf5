// The fetch at creation against a TLS server on 127.0.0.1: answers taken, stored or refused.
// Relies on TestHttpsServer and TestCertificates; time-outs are lowered by the fixture.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/services/ServiceTestSupport.h"
#include "tests/services/TestCertificates.h"
#include "tests/services/TestHttpsServer.h"

namespace aerolune::test {
namespace {

// Starts the service once for each row of a table, against a TLS server prepared for that row, and
// compares the stored text and the applied values with what the row expects. A row with a taken
// text expects the answer to replace the stored one; a row without it expects the earlier answer
// to stay stored and be applied. Server behaviour, settings and stored text must all be in place
// before Start(), because the fetch happens inside it. Two further tests cover a start with
// nothing stored and a second start that lives on the first one's answer.
enum class Transport {
  Trusted,            // our CA is trusted and the name matches
  UntrustedCa,        // the system store alone: our CA is unknown there
  OtherHostName,      // trusted chain, certificate for another name
  Refused,            // nothing listens on the port
  SilentBeforeTls,    // accepted, no handshake ever
  SilentAfterRequest  // handshake and request, no answer ever
};

// The name also becomes the test's name, so it must be unique and hold only letters and digits. In
// taken, an empty text and no value differ: the first expects "" to be stored, the second expects
// the old text to remain.
struct FetchCase {
  std::string name;
  Transport transport = Transport::Trusted;
  int status = 200;
  std::string body;
  std::string rawReply;  // used instead of status and body when set
  std::string extraHeaders;
  std::optional<std::string> taken;  // the stored text when the answer is taken; else fallback
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const FetchCase& c, std::ostream* os) {
  *os << c.name;
}

// Returns an answer of exactly total bytes. The fixed parts take 42 and 3, so 65536 gives 65491
// fill characters; a total below 45 would wrap the unsigned subtraction.
std::string PaddedAnswer(size_t total) {
  const std::string head = R"({"params":{"rate_us_show_limit":99,"pad":")";
  const std::string tail = R"("}})";
  return head + std::string(total - head.size() - tail.size(), 'x') + tail;
}

std::vector<FetchCase> Cases() {
  constexpr size_t kCap = 64 * 1024;
  // Its wrapping is 11 characters in front and 2 behind, hence the size minus 13 below. For
  // example, {"params":{"a":1}} has 18 characters, and the 5 from position 11 are "a":1 with its
  // quotes.
  const std::string compact =
      R"({"params":{"interstitial_enabled":false,"interstitial_intitial_delay":30,)"
      R"("rate_us_show_limit":9,"rate_us_enabled":true}})";
  std::vector<FetchCase> c;
  // The compact answer is taken exactly as cutting its first 11 and last 2 characters gives.
  c.push_back({"CompactAnswer", Transport::Trusted, 200, compact, "", "",
               compact.substr(11, compact.size() - 13)});
  // The taken text must end where the params object closes. A cut by fixed counts would keep the
  // second object too, whose flags repeat the same keys with false.
  c.push_back({"AnswerWithMasterKeyOnly", Transport::Trusted, 200,
               R"({"params":{"rate_us_enabled":true,"interstitial_interval_delay":45},)"
               R"("masterKeyOnly":{"rate_us_enabled":false,"interstitial_interval_delay":false}})",
               "", "", R"("rate_us_enabled":true,"interstitial_interval_delay":45)"});
  // Valid but empty: the answer is taken, and the empty text replaces the one stored before.
  c.push_back({"EmptyParams", Transport::Trusted, 200, R"({"params":{}})", "", "", ""});
  c.push_back({"AnyStatusFrom200To299", Transport::Trusted, 201,
               R"({"params":{"rate_us_show_limit":2}})", "", "", R"("rate_us_show_limit":2)"});
  c.push_back({"TooShortBody", Transport::Trusted, 200, R"({"a":1})", "", "", std::nullopt});
  // One character less than {"params":{}}, the shortest answer that can be taken, so cutting 13
  // characters from it would give a negative length.
  c.push_back(
      {"TwelveCharacters", Transport::Trusted, 200, R"({"params":1})", "", "", std::nullopt});
  c.push_back({"EmptyBody", Transport::Trusted, 200, "", "", "", std::nullopt});
  c.push_back({"NotJson", Transport::Trusted, 200, "<html><body>Service busy</body></html>", "", "",
               std::nullopt});
  // A params object does exist here, but inside an array. It counts only at the top level.
  c.push_back({"NoParamsObject", Transport::Trusted, 200, R"({"results":[{"params":{}}]})", "", "",
               std::nullopt});
  c.push_back({"WrongApplicationId403", Transport::Trusted, 403, R"({"error":"unauthorized"})", "",
               "", std::nullopt});
  // The body alone would be accepted, so it is the status that refuses it. The redirect row below
  // works the same way.
  c.push_back({"ServerError500", Transport::Trusted, 500, R"({"params":{"rate_us_show_limit":1}})",
               "", "", std::nullopt});
  c.push_back({"RedirectIsNotFollowed", Transport::Trusted, 302,
               R"({"params":{"rate_us_show_limit":1}})", "",
               "Location: https://config.other.invalid/aerolune/config\r\n", std::nullopt});
  const std::string atCap = PaddedAnswer(kCap);
  c.push_back({"BodyOfExactlyTheCap", Transport::Trusted, 200, atCap, "", "",
               atCap.substr(11, atCap.size() - 13)});
  // Here the reply states its length up front. The next row sends no length and ends by closing,
  // so there the client has to count the bytes as they arrive.
  c.push_back({"BodyOverTheCapWithLength", Transport::Trusted, 200, PaddedAnswer(kCap + 1), "", "",
               std::nullopt});
  c.push_back({"BodyOverTheCapUntilClose", Transport::Trusted, 200, "",
               "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + PaddedAnswer(kCap + 1), "",
               std::nullopt});
  // From here on the rows carry the good compact body, so a fallback can come only from the
  // connection.
  c.push_back({"RefusedConnection", Transport::Refused, 200, compact, "", "", std::nullopt});
  c.push_back({"UntrustedCertificate", Transport::UntrustedCa, 200, compact, "", "", std::nullopt});
  c.push_back(
      {"CertificateForAnotherName", Transport::OtherHostName, 200, compact, "", "", std::nullopt});
  c.push_back(
      {"SilentBeforeHandshake", Transport::SilentBeforeTls, 200, compact, "", "", std::nullopt});
  c.push_back(
      {"SilentAfterRequest", Transport::SilentAfterRequest, 200, compact, "", "", std::nullopt});
  return c;
}

class ParseHelperFetch : public ServiceTest, public ::testing::WithParamInterface<FetchCase> {
 protected:
  TestCertificates certs_;
};

TEST_P(ParseHelperFetch, TakesTheAnswerOrFallsBackToTheStoredText) {
  const FetchCase& c = GetParam();
  const bool otherName = c.transport == Transport::OtherHostName;
  // The certificate is fixed when the server is built, so the name mismatch has to be chosen here
  // and not by a later call.
  TestHttpsServer server(otherName ? certs_.otherHostCertFile() : certs_.loopbackCertFile(),
                         otherName ? certs_.otherHostKeyFile() : certs_.loopbackKeyFile());
  if (!c.rawReply.empty())
    server.SetRawReply(c.rawReply);
  else
    server.SetReply(c.status, c.body, c.extraHeaders);
  if (c.transport == Transport::SilentBeforeTls)
    server.SetBehaviour(TestHttpsServer::Behaviour::SilentBeforeTls);
  if (c.transport == Transport::SilentAfterRequest)
    server.SetBehaviour(TestHttpsServer::Behaviour::SilentAfterRequest);
  RefusingPort refusing;
  SetSetting("config.server", c.transport == Transport::Refused
                                  ? "https://127.0.0.1:" + std::to_string(refusing.port())
                                  : server.baseUrl());
  // Left out for the unknown CA, where the empty path from SetUp stays in force.
  if (c.transport != Transport::UntrustedCa) SetSetting("tls.caFile", certs_.caFile());
  // Put in place before Start() so that a refused answer has something to fall back to, and so
  // that a taken one can be seen to replace it.
  engine::Preferences::Instance().SetString(ParseHelper::kPreferenceKey, kPreviousAnswer);

  const ParseHelper& parse = Start();

  if (c.taken) {
    EXPECT_EQ(StoredConfig(), *c.taken);
    // The expected values come from a fresh config, so this also shows that the old stored answer
    // was not applied underneath: its session delay of 44 would show in rows that leave that key
    // out.
    ExpectConfigEq(parse.config(), ConfigFrom(*c.taken));
  } else {
    EXPECT_EQ(StoredConfig(), kPreviousAnswer);
    ExpectConfigEq(parse.config(), ConfigFrom(kPreviousAnswer));
  }
  // One request per start, whatever came back (a redirect is not chased).
  EXPECT_LE(server.requests().size(), 1u);
  EXPECT_FALSE(log_.Contains(kTestAppId));
  // Holds for the refused rows too: a failed fetch is an expected outcome and must not be logged
  // as an error.
  EXPECT_TRUE(log_.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ParseHelperFetch, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// SetUp opens empty preferences and nothing is written to them here, so the built-in text is the
// only fallback left.
TEST_F(ServiceTest, FirstStartWithoutNetworkAppliesTheBuiltInValues) {
  RefusingPort refusing;
  SetSetting("config.server", "https://127.0.0.1:" + std::to_string(refusing.port()));
  const ParseHelper& parse = Start();
  ExpectConfigEq(parse.config(), ConfigFrom(std::string(RemoteConfig::kBuiltInText)));
  EXPECT_EQ(StoredConfig(), "<none>");  // nothing received, nothing stored
}

TEST_F(ServiceTest, AGoodAnswerStillAppliesAtTheNextStartWhenTheServerFails) {
  TestCertificates certs;
  TestHttpsServer server(certs.loopbackCertFile(), certs.loopbackKeyFile());
  const std::string params = R"("interstitial_enabled":false,"rate_us_initial_delay":600)";
  server.SetReply(200, "{\"params\":{" + params + "}}");
  SetSetting("config.server", server.baseUrl());
  SetSetting("tls.caFile", certs.caFile());
  // The returned reference is used at once and not kept, because the next Start() destroys the
  // scene that owns the object.
  ExpectConfigEq(Start().config(), ConfigFrom(params));

  // Changes only the server's reply. The preferences outlive the scene, so the text stored by the
  // first start is there for the second.
  server.SetReply(500, R"({"code":1,"error":"Internal server error."})");
  const ParseHelper& second = Start();
  ExpectConfigEq(second.config(), ConfigFrom(params));
  EXPECT_FALSE(second.interstitialEnabled());
  // True selects the initial delay, the 600 delivered above; false would select the interval.
  EXPECT_EQ(second.SendRateUsDelay(true), 600.0f);
  EXPECT_EQ(StoredConfig(), params);
  // The second start did ask again, so its values are a fallback after a failure and not a skipped
  // request.
  EXPECT_EQ(server.requests().size(), 2u);
}

}  // namespace
}  // namespace aerolune::test
