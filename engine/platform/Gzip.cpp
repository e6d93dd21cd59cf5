// gzip and base64 for the leaderboard's submissions.
// Relies on zlib's deflate with a gzip wrapper (desktop) or hand-made stored blocks (browser).
#include "engine/platform/Gzip.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#ifndef __EMSCRIPTEN__
#include <zlib.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

namespace {

// Builds the 256-entry table once, on the first call, then folds in one byte per step. The
// register starts inverted and is inverted again at the end, as gzip's checksum requires, so empty
// data gives 0.
uint32_t Crc32(std::string_view data) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Shifts instead of copying memory, so the order is the same on any host: 0x01020304 goes out as
// 04 03 02 01.
void PutLe32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string Gzip(std::string_view data) {
  // The length is passed because the header contains zero bytes, where a plain C string would end.
  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  size_t at = 0;
  // Tests at the bottom so that empty data still writes one final block, without which the stream
  // would have no end.
  do {
    // A stored block's length field has 16 bits. 70000 bytes become blocks of 65535 and 4465, only
    // the second marked last.
    const size_t n = std::min<size_t>(65535, data.size() - at);
    const bool last = at + n == data.size();
    out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>(n >> 8));
    // The length is repeated with its bits inverted: n = 5 gives 05 00 FA FF.
    out.push_back(static_cast<char>(~n & 0xFF));
    out.push_back(static_cast<char>((~n >> 8) & 0xFF));
    out.append(data.substr(at, n));
    at += n;
  } while (at < data.size());
  PutLe32(out, Crc32(data));
  PutLe32(out, static_cast<uint32_t>(data.size()));
  return out;
}

#else

std::string Gzip(std::string_view data) {
  z_stream z{};
  // 15 + 16: a gzip header and trailer around the deflate stream.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("zlib could not start compressing");
  // Room for the worst case, so a single deflate call with Z_FINISH can complete the stream.
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  const size_t written = out.size() - z.avail_out;
  // Comes before the check so that zlib's state is freed on the throwing path too.
  deflateEnd(&z);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib could not compress the data");
  out.resize(written);
  return out;
}

#endif

std::string Base64(std::string_view data) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  size_t i = 0;
  // Adding to i avoids data.size() - 2, which would wrap round for inputs shorter than two bytes.
  // "Man" becomes "TWFu".
  for (; i + 2 < data.size(); i += 3) {
    const uint32_t v = (static_cast<uint8_t>(data[i]) << 16) |
                       (static_cast<uint8_t>(data[i + 1]) << 8) | static_cast<uint8_t>(data[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  // One or two bytes are left over; the missing ones count as zero bits and padding fills the
  // group to four: "M" gives "TQ==", "Ma" gives "TWE=".
  if (const size_t rest = data.size() - i; rest > 0) {
    uint32_t v = static_cast<uint8_t>(data[i]) << 16;
    if (rest == 2) v |= static_cast<uint8_t>(data[i + 1]) << 8;
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace engine
