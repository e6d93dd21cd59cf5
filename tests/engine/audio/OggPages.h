// Edits of an Ogg file's pages for the decoder tests: a page's granule position set, a run of
// pages' bodies turned to noise, with each page's checksum made right again or left wrong.
// Relies on the Ogg page layout only (27-byte header, lacing table, body).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::test {

class OggPages {
 public:
  explicit OggPages(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
    for (size_t at = 0; at < bytes_.size();) {
      if (bytes_.size() - at < 27 || std::memcmp(bytes_.data() + at, "OggS", 4) != 0)
        throw std::runtime_error(file + " is not a sequence of Ogg pages");
      const size_t segments = bytes_[at + 26];
      size_t body = 0;
      for (size_t i = 0; i < segments; ++i) body += bytes_[at + 27 + i];
      pages_.push_back({at, 27 + segments, 27 + segments + body});
      at += pages_.back().size;
    }
  }

  size_t count() const { return pages_.size(); }

  void SetGranule(size_t page, int64_t granule) {
    std::memcpy(bytes_.data() + pages_.at(page).at + 6, &granule, sizeof granule);  // LE host
    Seal(page);
  }

  // Pages [from, to) keep their headers; their bodies become noise. Left unsealed, the reader
  // drops them as damage; sealed, the decoder is handed the noise as packets.
  void Scramble(size_t from, size_t to, bool seal) {
    std::mt19937 random(7);
    for (size_t p = from; p < to; ++p) {
      const Page& page = pages_.at(p);
      for (size_t i = page.at + page.header; i < page.at + page.size; ++i)
        bytes_[i] = static_cast<uint8_t>(random());
      if (seal) Seal(p);
    }
  }

  void Write(const std::string& file) const {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes_.data()),
               static_cast<std::streamsize>(bytes_.size()));
  }

 private:
  struct Page {
    size_t at, header, size;
  };

  // The page checksum: CRC-32 with polynomial 0x04c11db7, unreflected, over the page with
  // its own checksum field as zeros.
  void Seal(size_t p) {
    static const std::array<uint32_t, 256> table = [] {
      std::array<uint32_t, 256> t{};
      for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
        t[i] = r;
      }
      return t;
    }();
    const Page& page = pages_.at(p);
    uint8_t* at = bytes_.data() + page.at;
    std::memset(at + 22, 0, 4);
    uint32_t crc = 0;
    for (size_t i = 0; i < page.size; ++i) crc = (crc << 8) ^ table[(crc >> 24) ^ at[i]];
    for (int i = 0; i < 4; ++i) at[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
  }

  std::vector<uint8_t> bytes_;
  std::vector<Page> pages_;
};

}  // namespace engine::test
