// libcurl's functions, bound on the first HTTPS request: the library is loaded only
// then, so a run that fetches nothing never maps it or the dozen protocol, name and
// compression libraries it brings. Relies on dlopen and libcurl's ABI, which its soname pins.
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
  CURLcode (*GlobalInit)(long flags);
  CURL* (*EasyInit)();
  void (*EasyCleanup)(CURL* curl);
  CURLcode (*EasySetopt)(CURL* curl, CURLoption option, ...);
  CURLcode (*EasyPerform)(CURL* curl);
  CURLcode (*EasyGetinfo)(CURL* curl, CURLINFO info, ...);
  const char* (*EasyStrerror)(CURLcode code);
  curl_slist* (*SlistAppend)(curl_slist* list, const char* text);
  void (*SlistFreeAll)(curl_slist* list);

  // The library, loaded on the first call; null, with the reason in `error`, when it
  // or one of its functions is missing (then every later call says the same).
  static const CurlLibrary* Get(std::string& error);
  // Whether Get has loaded it in this process, for the check that a run fetching nothing does not.
  static bool Loaded();
};

}  // namespace engine
