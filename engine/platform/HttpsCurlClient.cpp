// One blocking HTTPS GET or POST on libcurl: limits, trust, body cap and error texts.
// Relies on libcurl's OpenSSL back end, whose SSL_CTX hook lets an extra CA join the system store.
#include "engine/platform/HttpsCurlClient.h"

#include "engine/platform/CurlLibrary.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace engine {

namespace {

// libcurl's process-wide start, once; its result stands for every later request.
CURLcode GlobalInit(const CurlLibrary& lib) {
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  std::call_once(once, [&lib] { result = lib.GlobalInit(CURL_GLOBAL_DEFAULT); });
  return result;
}

struct EasyCloser {
  const CurlLibrary* lib;
  void operator()(CURL* c) const { lib->EasyCleanup(c); }
};
struct ListCloser {
  const CurlLibrary* lib;
  void operator()(curl_slist* l) const { lib->SlistFreeAll(l); }
};

struct BodySink {
  std::string body;
  size_t limit = 0;
  bool overflowed = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& sink = *static_cast<BodySink*>(user);
  const size_t n = size * count;
  if (n > sink.limit - sink.body.size()) {
    sink.overflowed = true;
    return 0;  // anything short of n aborts the transfer
  }
  sink.body.append(data, n);
  return n;
}

struct ExtraCa {
  std::string file;
  std::string error;
};

// Runs after libcurl has loaded the system bundle into the context, so the file adds to the
// trusted set instead of replacing it.
CURLcode OnSslContext(CURL* /*curl*/, void* sslContext, void* user) {
  auto& ca = *static_cast<ExtraCa*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  if (X509_STORE_load_file(store, ca.file.c_str()) != 1) {
    ERR_clear_error();
    ca.error = fmt::format("the CA file {} could not be loaded", ca.file);
    return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

// Only for a time-out that passed HttpsOptions::ValidTimeout, so the cast cannot overflow and
// the result is never 0, which libcurl reads as "no limit".
long Milliseconds(double seconds) {
  return static_cast<long>(std::ceil(seconds * 1000.0));
}

// Sets options one after another and keeps the first refusal: a limit or a check that did not
// take must fail the request rather than leave the transfer without it.
class OptionSetter {
 public:
  OptionSetter(const CurlLibrary& lib, CURL* curl) : lib_(lib), curl_(curl) {}

  template <typename T>
  void Set(CURLoption option, const char* name, T value) {
    if (refused_) return;
    const CURLcode code = lib_.EasySetopt(curl_, option, value);
    if (code == CURLE_OK) return;
    refused_ = name;
    code_ = code;
  }

  // Empty when every option took.
  std::string Refusal() const {
    if (!refused_) return "";
    return fmt::format("libcurl refused the option {}: {}", refused_, lib_.EasyStrerror(code_));
  }

 private:
  const CurlLibrary& lib_;
  CURL* curl_;
  const char* refused_ = nullptr;
  CURLcode code_ = CURLE_OK;
};

bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

HttpResponse Failure(std::string error) {
  HttpResponse r;
  r.error = std::move(error);
  return r;
}

// Whether the authority of an https:// address holds user information (anything before an
// '@'), however libcurl would read it.
bool HasCredentials(const std::string& url) {
  const size_t start = std::string("https://").size();
  const size_t end = url.find_first_of("/?#", start);
  const std::string authority = url.substr(start, end == std::string::npos ? end : end - start);
  return authority.find('@') != std::string::npos;
}

}  // namespace

HttpResponse HttpsCurlClient::Get(const std::string& url, const HttpHeaders& headers) {
  return Transfer(url, headers, nullptr);
}

HttpResponse HttpsCurlClient::Post(const std::string& url, const HttpHeaders& headers,
                                   const std::string& body) {
  return Transfer(url, headers, &body);
}

HttpResponse HttpsCurlClient::Transfer(const std::string& url, const HttpHeaders& headers,
                                       const std::string* body) {
  const HttpsOptions options = fixed_ ? *fixed_ : HttpsOptions::FromSettings();
  if (url.rfind("https://", 0) != 0) return Failure("only https:// addresses are fetched");
  // libcurl would send user:password@ from the address as Basic authorization, and the
  // address is logged; such an address is refused, its credentials quoted nowhere.
  if (HasCredentials(url))
    return Failure("the address carries a user name or password, which is never sent");

  // A time-out given here directly has not passed the settings' check.
  for (const auto& [what, seconds] : {std::pair{"connect", options.connectTimeoutSeconds},
                                      std::pair{"total", options.totalTimeoutSeconds}})
    if (!HttpsOptions::ValidTimeout(seconds))
      return Failure(fmt::format("the {} time-out of {} s must be more than 0 and at most {} s",
                                 what, seconds, HttpsOptions::kMaxTimeoutSeconds));

  std::string missing;
  const CurlLibrary* lib = CurlLibrary::Get(missing);
  if (!lib) return Failure("libcurl is not available: " + missing);
  if (const CURLcode init = GlobalInit(*lib); init != CURLE_OK)
    return Failure(fmt::format("libcurl could not start: {}", lib->EasyStrerror(init)));
  std::unique_ptr<CURL, EasyCloser> curl(lib->EasyInit(), EasyCloser{lib});
  if (!curl) return Failure("libcurl could not start a transfer");
  CURL* c = curl.get();

  // libcurl adds "Accept: */*" of its own; an empty value removes it, so only the caller's
  // headers (and Host) go out.
  std::unique_ptr<curl_slist, ListCloser> list(lib->SlistAppend(nullptr, "Accept:"),
                                               ListCloser{lib});
  // A large body would otherwise wait a second for a "100 Continue" nginx never sends.
  if (body) {
    curl_slist* grown = lib->SlistAppend(list.get(), "Expect:");
    if (!grown) return Failure("out of memory for the request headers");
    list.release();
    list.reset(grown);
  }
  for (const auto& [name, value] : headers) {
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
        name.find(':') != std::string::npos)
      return Failure(fmt::format("the header name \"{}\" or its value is not valid", name));
    // "Name;" is libcurl's form for a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    curl_slist* grown = lib->SlistAppend(list.get(), line.c_str());
    if (!grown) return Failure("out of memory for the request headers");
    list.release();
    list.reset(grown);
  }

  BodySink sink;
  sink.limit = options.maxBodyBytes;
  ExtraCa extraCa{options.caFile, {}};
  char errorText[CURL_ERROR_SIZE] = {};

  OptionSetter set(*lib, c);
  set.Set(CURLOPT_URL, "CURLOPT_URL", url.c_str());
  set.Set(CURLOPT_PROTOCOLS_STR, "CURLOPT_PROTOCOLS_STR", "https");
  if (body) {
    set.Set(CURLOPT_POST, "CURLOPT_POST", 1L);
    set.Set(CURLOPT_POSTFIELDSIZE_LARGE, "CURLOPT_POSTFIELDSIZE_LARGE",
            static_cast<curl_off_t>(body->size()));
    set.Set(CURLOPT_POSTFIELDS, "CURLOPT_POSTFIELDS", body->data());
  } else {
    set.Set(CURLOPT_HTTPGET, "CURLOPT_HTTPGET", 1L);
  }
  set.Set(CURLOPT_HTTP_VERSION, "CURLOPT_HTTP_VERSION", static_cast<long>(CURL_HTTP_VERSION_1_1));
  set.Set(CURLOPT_FOLLOWLOCATION, "CURLOPT_FOLLOWLOCATION", 0L);
  set.Set(CURLOPT_SSL_VERIFYPEER, "CURLOPT_SSL_VERIFYPEER", 1L);
  set.Set(CURLOPT_SSL_VERIFYHOST, "CURLOPT_SSL_VERIFYHOST", 2L);
  set.Set(CURLOPT_SSLVERSION, "CURLOPT_SSLVERSION", static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  set.Set(CURLOPT_CONNECTTIMEOUT_MS, "CURLOPT_CONNECTTIMEOUT_MS",
          Milliseconds(options.connectTimeoutSeconds));
  set.Set(CURLOPT_TIMEOUT_MS, "CURLOPT_TIMEOUT_MS", Milliseconds(options.totalTimeoutSeconds));
  set.Set(CURLOPT_MAXFILESIZE_LARGE, "CURLOPT_MAXFILESIZE_LARGE",
          static_cast<curl_off_t>(options.maxBodyBytes));
  // Time-outs without SIGALRM: the game may fetch from any thread's point of view.
  set.Set(CURLOPT_NOSIGNAL, "CURLOPT_NOSIGNAL", 1L);
  set.Set(CURLOPT_HTTPHEADER, "CURLOPT_HTTPHEADER", list.get());
  set.Set(CURLOPT_WRITEFUNCTION, "CURLOPT_WRITEFUNCTION", OnBody);
  set.Set(CURLOPT_WRITEDATA, "CURLOPT_WRITEDATA", static_cast<void*>(&sink));
  set.Set(CURLOPT_ERRORBUFFER, "CURLOPT_ERRORBUFFER", static_cast<char*>(errorText));
  if (!options.caFile.empty()) {
    set.Set(CURLOPT_SSL_CTX_FUNCTION, "CURLOPT_SSL_CTX_FUNCTION", OnSslContext);
    set.Set(CURLOPT_SSL_CTX_DATA, "CURLOPT_SSL_CTX_DATA", static_cast<void*>(&extraCa));
  }
  if (std::string refusal = set.Refusal(); !refusal.empty()) return Failure(std::move(refusal));

  const CURLcode code = lib->EasyPerform(c);
  if (code != CURLE_OK) {
    if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED)
      return Failure(fmt::format("the response body is larger than {} bytes", sink.limit));
    if (!extraCa.error.empty()) return Failure(extraCa.error);
    const char* detail = errorText[0] ? errorText : "";
    return Failure(fmt::format("{}{}{}", lib->EasyStrerror(code), detail[0] ? ": " : "", detail));
  }

  HttpResponse response;
  if (const CURLcode info = lib->EasyGetinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
      info != CURLE_OK)
    return Failure(fmt::format("libcurl gave no status code: {}", lib->EasyStrerror(info)));
  response.body = std::move(sink.body);
  return response;
}

}  // namespace engine
