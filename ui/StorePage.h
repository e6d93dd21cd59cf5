// StorePage: the address of the game's page in the store, with its query
// parameters percent-encoded. Relies on nothing.
#pragma once

#include <string>
#include <string_view>

namespace aerolune {

struct StorePage {
  // Built-in values; the settings "store.address" and "store.appId" override them.
  static constexpr const char* kDefaultAddress = "https://play.google.com";
  static constexpr const char* kDefaultAppId = "com.aerolune.game";

  // address + "/store/apps/details?id=" + encoded id + "&hl=en"
  static std::string Url(std::string_view address, std::string_view appId);
  // The address from the settings (or the built-in values).
  static std::string ConfiguredUrl();
  // RFC 3986: unreserved characters stay, every other byte becomes %XX.
  static std::string Encode(std::string_view text);
};

}  // namespace aerolune
