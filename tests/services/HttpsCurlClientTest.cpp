// The libcurl client on its own: the wire request, refusals, a bad CA file and the body cap.
// Relies on TestHttpsServer and TestCertificates on 127.0.0.1.
#include "engine/platform/HttpsCurlClient.h"

#include <gtest/gtest.h>

#include "tests/services/TestCertificates.h"
#include "tests/services/TestHttpsServer.h"

namespace aerolune::test {
namespace {

class HttpsCurlClientTest : public ::testing::Test {
 protected:
  engine::HttpsOptions Options() const {
    engine::HttpsOptions o;
    o.caFile = certs.caFile();
    o.connectTimeoutSeconds = 1;
    o.totalTimeoutSeconds = 2;
    o.maxBodyBytes = 16;
    return o;
  }

  TestCertificates certs;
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
  EXPECT_NE(head.find("\r\nX-Parse-Application-Id: abc"), std::string::npos);
  EXPECT_EQ(head.find("Accept"), std::string::npos);
  EXPECT_EQ(head.find("User-Agent"), std::string::npos);
  EXPECT_EQ(head.find("Content-Length"), std::string::npos);
}

TEST_F(HttpsCurlClientTest, AnErrorStatusIsAResponseNotAFailure) {
  server.SetReply(403, R"({"error":"unauthorized"})");
  engine::HttpsOptions o = Options();
  o.maxBodyBytes = 1024;
  const engine::HttpResponse r = engine::HttpsCurlClient(o).Get(server.baseUrl() + "/x", {});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.status, 403);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_EQ(r.body, R"({"error":"unauthorized"})");
}

TEST_F(HttpsCurlClientTest, ABodyOneByteOverTheCapFailsWhole) {
  server.SetReply(200, "0123456789abcdefX");
  const engine::HttpResponse r = engine::HttpsCurlClient(Options()).Get(server.baseUrl(), {});
  EXPECT_NE(r.error.find("larger than 16 bytes"), std::string::npos) << r.error;
  EXPECT_EQ(r.body, "");
  EXPECT_FALSE(r.Succeeded());
}

TEST_F(HttpsCurlClientTest, ASilentServerEndsInATimeOut) {
  server.SetBehaviour(TestHttpsServer::Behaviour::SilentAfterRequest);
  const engine::HttpResponse r = engine::HttpsCurlClient(Options()).Get(server.baseUrl(), {});
  EXPECT_NE(r.error.find("Timeout"), std::string::npos) << r.error;
  EXPECT_EQ(r.status, 0);
}

struct RefusedCase {
  const char* name;
  std::string url;
  engine::HttpHeaders headers;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class HttpsCurlClientRefuses : public HttpsCurlClientTest,
                               public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(HttpsCurlClientRefuses, BeforeSendingAnything) {
  const std::string url = GetParam().url.empty() ? server.baseUrl() : GetParam().url;
  const engine::HttpResponse r = engine::HttpsCurlClient(Options()).Get(url, GetParam().headers);
  EXPECT_NE(r.error, "");
  EXPECT_TRUE(server.requests().empty());
}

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
  for (const char* userinfo : {"pilot:s3cret@", "pilot@", ":s3cret@", "pilot:s3cret@x@"}) {
    const std::string url =
        "https://" + std::string(userinfo) + base.substr(8) + "/aerolune/config";
    const engine::HttpResponse r = engine::HttpsCurlClient(Options()).Get(url, {});
    EXPECT_NE(r.error.find("user name or password"), std::string::npos) << userinfo << r.error;
    EXPECT_EQ(r.error.find("s3cret"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find("pilot"), std::string::npos) << r.error;
  }
  EXPECT_TRUE(server.requests().empty());
  // An '@' after the host is part of the path, not credentials.
  const engine::HttpResponse ok = engine::HttpsCurlClient(Options()).Get(base + "/a@b", {});
  EXPECT_EQ(ok.error, "");
}

TEST_F(HttpsCurlClientTest, AnUnreadableCaFileFailsTheRequest) {
  engine::HttpsOptions o = Options();
  o.caFile = certs.caFile() + ".missing";
  const engine::HttpResponse r = engine::HttpsCurlClient(o).Get(server.baseUrl(), {});
  EXPECT_NE(r.error.find("could not be loaded"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace aerolune::test
