// A fingerprint of the content a run loads, so a recording can tell whether it is
// replayed against the content it was made with.
// Relies on std::filesystem and the content root.
#pragma once

#include <string>

namespace engine {

// 64-bit FNV-1a, as 16 lowercase hex digits, over every file under root except the
// Markdown notes beside the assets: for each, in byte order of its path relative to root
// ('/' between folders), the path, a 0 byte, the size as 8 bytes little-endian and the
// bytes. The same files give the same fingerprint on any machine and build. Throws
// std::runtime_error naming the file that cannot be read.
std::string ContentFingerprint(const std::string& root);

}  // namespace engine
