// StorePage: building the store page's address.
// Relies on engine::Settings for the configured address and identifier.
#include "ui/StorePage.h"

#include "engine/platform/Settings.h"

namespace aerolune {

// Joins a base address and an encoded identifier, both taken from the settings with built-in
// fallbacks. Encoding goes byte by byte, so a space becomes %20 and a multi-byte character becomes
// several escapes.
std::string StorePage::Encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so bytes above 127 stay positive and c >> 4 remains a valid index into kHex.
  for (unsigned char c : text) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string StorePage::Url(std::string_view address, std::string_view appId) {
  // Trailing slashes are dropped so that the joined path doesn't begin with two.
  std::string base(address);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/store/apps/details?id=" + Encode(appId) + "&hl=" + Encode("en");
}

std::string StorePage::ConfiguredUrl() {
  const auto& settings = engine::Settings::Instance();
  return Url(settings.GetString("store.address", kDefaultAddress),
             settings.GetString("store.appId", kDefaultAppId));
}

}  // namespace aerolune
