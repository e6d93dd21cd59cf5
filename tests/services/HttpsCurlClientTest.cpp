// The libcurl client on its own: the wire request, refusals, a bad CA file, the body cap and
// the time-outs it will keep. Relies on TestHttpsServer and TestCertificates on 127.0.0.1.
#include "engine/platform/HttpsCurlClient.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "tests/services/TestCertificates.h"
#include "tests/services/TestHttpsServer.h"
#include "tests/support/LogCapture.h"

namespace aerolune::test {
namespace {

// Runs real transfers against a TLS server on the loopback address and checks both ends: the
// response the caller gets and the requests the server recorded. Each test scripts the server's
// reply or silence first, then makes its requests under short limits. Where a request must be
// refused, an error is paired with an empty server record. The time-out tests feed bad values in
// by two routes: through the settings store they turn into the defaults, while given directly as
// options they fail the request.
class HttpsCurlClientTest : public ::testing::Test {
 protected:
  // Trusts the fixture's own CA, without which the server's certificate would not verify. The 16
  // byte cap matches the reply of the first test; a test that expects a longer reply must raise it
  // on its copy.
  engine::HttpsOptions Options() const {
    engine::HttpsOptions o;
    o.caFile = certs.caFile();
    o.connectTimeoutSeconds = 1;
    o.totalTimeoutSeconds = 2;
    o.maxBodyBytes = 16;
    return o;
  }

  TestCertificates certs;
  // Must stay declared after certs, whose files its constructor takes. Destruction runs the other
  // way, so the server is gone before the certificates are.
  TestHttpsServer server{certs.loopbackCertFile(), certs.loopbackKeyFile()};
};

TEST_F(HttpsCurlClientTest, SendsAPlainGetWithOnlyTheCallersHeaders) {
  server.SetReply(200, "0123456789abcdef");  // exactly the cap
  engine::HttpsCurlClient client(Options());
  const engine::HttpResponse r =
      client.Get(server.baseUrl() + "/aerolune/config", {{"X-Parse-Application-Id", "abc"}});

  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "0123456789abcdef");
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string head = server.requests()[0];
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "GET /aerolune/config HTTP/1.1");
  // The leading line break ties the match to the start of a header line, so the same text inside
  // another header's value would not count.
  EXPECT_NE(head.find("\r\nX-Parse-Application-Id: abc"), std::string::npos);
  // libcurl adds an Accept header of its own unless told otherwise, so its absence shows that the
  // client suppresses it.
  EXPECT_EQ(head.find("Accept"), std::string::npos);
  EXPECT_EQ(head.find("User-Agent"), std::string::npos);
  EXPECT_EQ(head.find("Content-Length"), std::string::npos);
}

TEST_F(HttpsCurlClientTest, PostsTheBodyWithItsLengthAndNoWaitForAContinue) {
  server.SetReply(200, R"({"result":1})");
  engine::HttpsOptions o = Options();
  // The cap counts received bytes only: the upload below is over two million bytes and still goes
  // through with 1024.
  o.maxBodyBytes = 1024;
  // Large enough that libcurl would otherwise ask the server to continue first.
  const std::string body = "{\"recording\":\"" + std::string(2 * 1024 * 1024, 'A') + "\"}";
  const engine::HttpResponse r = engine::HttpsCurlClient(o).Post(
      server.baseUrl() + "/aerolune/functions/submitRun",
      {{"Content-Type", "application/json"}, {"X-Parse-Session-Token", "r:abc"}}, body);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"({"result":1})");
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string head = server.requests()[0];
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "POST /aerolune/functions/submitRun HTTP/1.1");
  EXPECT_NE(head.find("\r\nContent-Length: " + std::to_string(body.size())), std::string::npos);
  EXPECT_NE(head.find("\r\nContent-Type: application/json"), std::string::npos);
  // With this header libcurl by default holds the body back for up to a second while it waits for
  // the go-ahead, which is half of the total time allowed here.
  EXPECT_EQ(head.find("Expect"), std::string::npos);
  EXPECT_EQ(head.find("Accept"), std::string::npos);
  // Compared inside EXPECT_TRUE so that a failure prints the short message and not two bodies of
  // two megabytes.
  EXPECT_TRUE(server.bodies()[0] == body) << "the body arrived cut or changed";
}

TEST_F(HttpsCurlClientTest, AnErrorStatusIsAResponseNotAFailure) {
  server.SetReply(403, R"({"error":"unauthorized"})");
  engine::HttpsOptions o = Options();
  // The reply is 24 bytes long. Under the fixture's cap of 16 it would end as an oversized body,
  // and the status would not be what is tested.
  o.maxBodyBytes = 1024;
  const engine::HttpResponse r = engine::HttpsCurlClient(o).Get(server.baseUrl() + "/x", {});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.status, 403);
  // False although error is empty, so a caller that looks at error alone would take a 403 for a
  // good answer.
  EXPECT_FALSE(r.Succeeded());
  EXPECT_EQ(r.body, R"({"error":"unauthorized"})");
}

TEST_F(HttpsCurlClientTest, ABodyOneByteOverTheCapFailsWhole) {
  server.SetReply(200, "0123456789abcdefX");
  const engine::HttpResponse r = engine::HttpsCurlClient(Options()).Get(server.baseUrl(), {});
  EXPECT_NE(r.error.find("larger than 16 bytes"), std::string::npos) << r.error;
  // The 16 bytes that did fit are not handed over, since a cut body could be taken for a complete
  // one.
  EXPECT_EQ(r.body, "");
  EXPECT_FALSE(r.Succeeded());
}

TEST_F(HttpsCurlClientTest, ASilentServerEndsInATimeOut) {
  // The handshake completes, so the connect limit of 1 s is already met and it is the total limit
  // of 2 s that has to end the wait.
  server.SetBehaviour(TestHttpsServer::Behaviour::SilentAfterRequest);
  const engine::HttpResponse r = engine::HttpsCurlClient(Options()).Get(server.baseUrl(), {});
  EXPECT_NE(r.error.find("Timeout"), std::string::npos) << r.error;
  EXPECT_EQ(r.status, 0);
}

// An empty url stands for the fixture's server, whose address is not known yet when the table is
// built.
struct RefusedCase {
  const char* name;
  std::string url;
  engine::HttpHeaders headers;
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// RefusedCase.
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class HttpsCurlClientRefuses : public HttpsCurlClientTest,
                               public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(HttpsCurlClientRefuses, BeforeSendingAnything) {
  const std::string url = GetParam().url.empty() ? server.baseUrl() : GetParam().url;
  const engine::HttpResponse r = engine::HttpsCurlClient(Options()).Get(url, GetParam().headers);
  EXPECT_NE(r.error, "");
  // The header cases are aimed at the live server, so an empty record shows that the headers were
  // checked before the transfer began.
  EXPECT_TRUE(server.requests().empty());
}

// Written out as they stand, the last two would change the request: the value with the line break
// would become two header lines, and the name "X-Id: a" with value "b" would read as X-Id with the
// value "a: b".
INSTANTIATE_TEST_SUITE_P(
    Table, HttpsCurlClientRefuses,
    ::testing::Values(RefusedCase{"PlainHttp", "http://127.0.0.1:9/aerolune/config", {}},
                      RefusedCase{"OtherScheme", "file:///etc/passwd", {}},
                      RefusedCase{"LineBreakInAHeaderValue", "", {{"X-Id", "a\r\nX-Injected: 1"}}},
                      RefusedCase{"ColonInAHeaderName", "", {{"X-Id: a", "b"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// An address with credentials would send them as Basic authorization and put them in the log:
// it is refused before anything is sent, and the error does not repeat them.
TEST_F(HttpsCurlClientTest, AnAddressWithCredentialsIsRefused) {
  const std::string base = server.baseUrl();
  ASSERT_EQ(base.rfind("https://", 0), 0u);
  // Both parts, a name alone, a password alone, and a password that itself holds an '@', where the
  // user part ends at the last '@' before the host and not at the first.
  for (const char* userinfo : {"pilot:s3cret@", "pilot@", ":s3cret@", "pilot:s3cret@x@"}) {
    const std::string url =
        "https://" + std::string(userinfo) + base.substr(8) + "/aerolune/config";
    const engine::HttpResponse r = engine::HttpsCurlClient(Options()).Get(url, {});
    EXPECT_NE(r.error.find("user name or password"), std::string::npos) << userinfo << r.error;
    EXPECT_EQ(r.error.find("s3cret"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find("pilot"), std::string::npos) << r.error;
  }
  // Has to come before the request below, which is a valid one and does reach the server.
  EXPECT_TRUE(server.requests().empty());
  // An '@' after the host is part of the path, not credentials.
  const engine::HttpResponse ok = engine::HttpsCurlClient(Options()).Get(base + "/a@b", {});
  EXPECT_EQ(ok.error, "");
}

TEST_F(HttpsCurlClientTest, AnUnreadableCaFileFailsTheRequest) {
  engine::HttpsOptions o = Options();
  // No such file exists. The request must fail with the loading error and not go on with some
  // other set of trusted roots.
  o.caFile = certs.caFile() + ".missing";
  const engine::HttpResponse r = engine::HttpsCurlClient(o).Get(server.baseUrl(), {});
  EXPECT_NE(r.error.find("could not be loaded"), std::string::npos) << r.error;
}

// A time-out setting for the test's length, then put back as it was; one that was not set
// gets its default, as the service tests leave them.
class ScopedSetting {
 public:
  // Reads the old value through key_, because key has been moved from by then. This works only
  // while key_ is declared before old_, as members are initialised in declaration order.
  ScopedSetting(std::string key, const std::string& value)
      : key_(std::move(key)), old_(engine::Settings::Instance().GetString(key_, Default(key_))) {
    engine::Settings::Instance().Set(key_, value);
  }
  ~ScopedSetting() { engine::Settings::Instance().Set(key_, old_); }
  // Takes the time-outs from a fresh HttpsOptions, so they follow a change of the defaults. Other
  // keys, such as tls.caFile, come back as empty text.
  static std::string Default(const std::string& key) {
    const engine::HttpsOptions o;
    if (key == "net.connectTimeout") return fmt::format("{}", o.connectTimeoutSeconds);
    if (key == "net.totalTimeout") return fmt::format("{}", o.totalTimeoutSeconds);
    return "";
  }
  // A copy would put the old value back when it went away, while the test still needs the new one.
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  std::string key_;
  std::string old_;
};

// Unbounded, cast past a long's range, refused by libcurl, or simply longer than anyone waits.
const char* const kUnusableTimeouts[] = {"inf", "1e300", "1e16", "9e15", "61", "0", "-1", "nan"};

TEST(HttpsOptionsTest, AnUnusableTimeOutSettingIsOneLineAndTheDefault) {
  const engine::HttpsOptions defaults;
  for (const char* key : {"net.connectTimeout", "net.totalTimeout"})
    for (const char* value : kUnusableTimeouts) {
      // Only one key is bad in each round, yet both results are compared with the defaults, so 3
      // and 5 must equal them. The guards unwind in reverse: setting first puts back the 3 or 5,
      // then the guard of the same key restores the original.
      ScopedSetting connect("net.connectTimeout", "3");
      ScopedSetting total("net.totalTimeout", "5");
      ScopedSetting setting(key, value);
      LogCapture log;
      const engine::HttpsOptions o = engine::HttpsOptions::FromSettings();
      EXPECT_EQ(o.connectTimeoutSeconds, defaults.connectTimeoutSeconds) << key << "=" << value;
      EXPECT_EQ(o.totalTimeoutSeconds, defaults.totalTimeoutSeconds) << key << "=" << value;
      // Stops the test here if no line was logged, because the next check indexes the first one.
      ASSERT_EQ(log.Errors().size(), 1u) << key << "=" << value;
      EXPECT_NE(log.Errors()[0].find(key), std::string::npos) << log.Errors()[0];
    }
}

TEST(HttpsOptionsTest, TimeOutsUpToTheBoundAreKept) {
  // The upper bound is inclusive: 60 is kept, while 61 is in the list of unusable values.
  for (const char* value : {"0.001", "60"}) {
    ScopedSetting connect("net.connectTimeout", value);
    ScopedSetting total("net.totalTimeout", value);
    LogCapture log;
    const engine::HttpsOptions o = engine::HttpsOptions::FromSettings();
    EXPECT_EQ(o.connectTimeoutSeconds, std::stod(value));
    EXPECT_EQ(o.totalTimeoutSeconds, std::stod(value));
    EXPECT_TRUE(log.Errors().empty()) << value;
  }
}

// The hang this guards against: libcurl refused the cast value, the refusal went unseen and
// the transfer waited on the silent server for ever.
TEST_F(HttpsCurlClientTest, AnEndlessTimeOutSettingStillEndsASilentTransfer) {
  // The client below is built without options, so the CA and both limits have to reach it through
  // the settings.
  ScopedSetting caFile("tls.caFile", certs.caFile());
  ScopedSetting connect("net.connectTimeout", "1");
  ScopedSetting total("net.totalTimeout", "inf");
  server.SetBehaviour(TestHttpsServer::Behaviour::SilentAfterHandshake);
  LogCapture log;
  const engine::HttpResponse r = engine::HttpsCurlClient().Get(server.baseUrl(), {});
  // The wording matters as well as the failure: the server lets go after its longest hold, and an
  // error from that would not show that the client's own limit worked.
  EXPECT_NE(r.error.find("Timeout"), std::string::npos)
      << r.error << " (the server holds a silent connection " << TestHttpsServer::kMaxHoldSeconds
      << " s, the default time-out is " << engine::HttpsOptions{}.totalTimeoutSeconds << " s)";
  EXPECT_TRUE(log.Contains("net.totalTimeout"));
}

TEST_F(HttpsCurlClientTest, UnusableTimeOutsGivenDirectlyFailBeforeSending) {
  for (const char* value : kUnusableTimeouts)
    for (const bool total : {false, true}) {
      // std::stod reads "inf" and "nan" as those very values, so the options hold them unchanged.
      // Just one of the two limits is spoiled in each round, and the error must name that one.
      engine::HttpsOptions o = Options();
      (total ? o.totalTimeoutSeconds : o.connectTimeoutSeconds) = std::stod(value);
      const engine::HttpResponse r = engine::HttpsCurlClient(o).Get(server.baseUrl(), {});
      EXPECT_NE(r.error.find(total ? "total time-out" : "connect time-out"), std::string::npos)
          << value << ": " << r.error;
    }
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace aerolune::test
