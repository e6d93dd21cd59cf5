// The content fingerprint: FNV-1a over the content folder's files in path order.
// Relies on std::filesystem and fmt.
#include "engine/content/ContentFingerprint.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Hashes the files below a folder, except .md files, into one hex string that shows whether the
// content changed. ContentFingerprint lists the files, sorts them, then feeds each one's relative
// path, size and bytes to a single Fnv1a. Each byte is mixed into the running hash, so the order
// of the Add calls is part of the result.
class Fnv1a {
 public:
  void Add(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      // Without the cast, a signed char above 0x7f would be sign-extended and flip the upper bits
      // as well.
      hash_ ^= static_cast<unsigned char>(data[i]);
      hash_ *= 0x100000001b3ull;
    }
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::string ContentFingerprint(const std::string& root) {
  std::vector<std::pair<std::string, fs::path>> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() == ".md") continue;
    // generic_string uses forward slashes, so names match across platforms.
    files.emplace_back(fs::relative(it->path(), root).generic_string(), it->path());
  }
  if (ec)
    throw std::runtime_error(fmt::format("{}: cannot list the content: {}", root, ec.message()));
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  Fnv1a hash;
  std::vector<char> buffer(1 << 16);
  for (const auto& [name, path] : files) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
      throw std::runtime_error(
          fmt::format("{}: cannot read it for the content fingerprint", path.string()));
    in.seekg(0, std::ios::end);
    const auto size = static_cast<uint64_t>(in.tellg());
    in.seekg(0);
    hash.Add(name.data(), name.size() + 1);  // with the string's 0 byte
    char sizeBytes[8];
    // Lowest byte first on any host: 300 becomes 2C 01 and six zeros. The size marks where one
    // file's bytes end and the next name begins.
    for (int i = 0; i < 8; ++i) sizeBytes[i] = static_cast<char>((size >> (8 * i)) & 0xff);
    hash.Add(sizeBytes, sizeof sizeBytes);
    while (in) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      // The last read usually comes up short, so only gcount bytes count: 150000 bytes arrive as
      // 65536, 65536 and 18928.
      hash.Add(buffer.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad())
      throw std::runtime_error(
          fmt::format("{}: cannot read it for the content fingerprint", path.string()));
  }
  return fmt::format("{:016x}", hash.value());
}

}  // namespace engine
