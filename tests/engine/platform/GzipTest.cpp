// The packing of submitted recordings: base64 against the standard's vectors, and gzip data
// that zlib unpacks to the same bytes. Relies on zlib's inflate as the independent reader.
#include "engine/platform/Gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace engine {
namespace {

TEST(GzipTest, Base64MatchesTheStandardsVectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [plain, coded] : cases) EXPECT_EQ(Base64(plain), coded) << plain;
}

std::string Inflate(const std::string& packed) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, 15 + 16), Z_OK);  // gzip only: a bare deflate stream fails
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  std::string out(1 << 20, '\0');
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(out.size() - z.avail_out);
  inflateEnd(&z);
  return out;
}

TEST(GzipTest, WhatItPacksUnpacksToTheSameBytes) {
  std::string recording;
  for (int f = 0; f < 5000; ++f) recording += std::to_string(f) + " dt 0.0166667\n";
  for (const std::string& data : {std::string(), std::string("x"), recording}) {
    const std::string packed = Gzip(data);
    EXPECT_EQ(Inflate(packed), data);
  }
  EXPECT_LT(Gzip(recording).size(), recording.size() / 4) << "a recording packs small";
}

}  // namespace
}  // namespace engine
