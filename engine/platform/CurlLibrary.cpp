// Binding libcurl's functions with dlopen and dlsym, once per process.
// Relies on libdl (glibc) and the OpenSSL build of libcurl, whose soname is libcurl.so.4.
#include "engine/platform/CurlLibrary.h"

#include <dlfcn.h>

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

template <typename F>
bool Resolve(void* handle, const char* name, F& out, std::string& error) {
  void* p = dlsym(handle, name);
  if (!p) {
    error = std::string(kSoname) + " has no " + name;
    return false;
  }
  out = reinterpret_cast<F>(p);
  return true;
}

bool Bind(CurlLibrary& c, std::string& error) {
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("cannot load ") + kSoname + ": " + (why ? why : "unknown reason");
    return false;
  }
  return Resolve(handle, "curl_global_init", c.GlobalInit, error) &&
         Resolve(handle, "curl_easy_init", c.EasyInit, error) &&
         Resolve(handle, "curl_easy_cleanup", c.EasyCleanup, error) &&
         Resolve(handle, "curl_easy_setopt", c.EasySetopt, error) &&
         Resolve(handle, "curl_easy_perform", c.EasyPerform, error) &&
         Resolve(handle, "curl_easy_getinfo", c.EasyGetinfo, error) &&
         Resolve(handle, "curl_easy_strerror", c.EasyStrerror, error) &&
         Resolve(handle, "curl_slist_append", c.SlistAppend, error) &&
         Resolve(handle, "curl_slist_free_all", c.SlistFreeAll, error);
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
