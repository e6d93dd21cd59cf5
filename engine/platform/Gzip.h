// Packs text for sending: gzip data (RFC 1952), and base64 for a JSON string.
// Relies on zlib on the desktop; the browser build, which has no zlib, writes stored blocks.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// A gzip member holding data; the desktop compresses it, the browser stores it as it is.
std::string Gzip(std::string_view data);
// Standard base64 with padding.
std::string Base64(std::string_view data);

}  // namespace engine
