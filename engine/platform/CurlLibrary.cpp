// Binding libcurl's functions with dlopen and dlsym, once per process.
// Relies on SharedLibrary and the OpenSSL build of libcurl, whose soname is libcurl.so.4.
#include "engine/platform/CurlLibrary.h"

#include "engine/platform/SharedLibrary.h"

#include <mutex>

namespace engine {

namespace {

constexpr const char* kSoname = "libcurl.so.4";

struct Bound {
  std::once_flag once;
  bool ok = false;
  std::string error;
  CurlLibrary lib{};
};

// Loaded once and never unloaded: libcurl's global state lives as long as the process.
Bound& State() {
  static Bound bound;
  return bound;
}

bool Bind(CurlLibrary& c, std::string& error) {
  void* handle = SharedLibrary::Open(kSoname, error);
  if (!handle) return false;
  const auto Resolve = [&](const char* name, auto& out) {
    return SharedLibrary::Resolve(handle, kSoname, name, out, error);
  };
  return Resolve("curl_global_init", c.GlobalInit) && Resolve("curl_easy_init", c.EasyInit) &&
         Resolve("curl_easy_cleanup", c.EasyCleanup) && Resolve("curl_easy_setopt", c.EasySetopt) &&
         Resolve("curl_easy_perform", c.EasyPerform) &&
         Resolve("curl_easy_getinfo", c.EasyGetinfo) &&
         Resolve("curl_easy_strerror", c.EasyStrerror) &&
         Resolve("curl_slist_append", c.SlistAppend) &&
         Resolve("curl_slist_free_all", c.SlistFreeAll);
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
  Bound& b = State();
  // Requests may come from more than one thread.
  std::call_once(b.once, [&b] { b.ok = Bind(b.lib, b.error); });
  if (!b.ok) {
    error = b.error;
    return nullptr;
  }
  return &b.lib;
}

bool CurlLibrary::Loaded() {
  return State().ok;
}

}  // namespace engine
