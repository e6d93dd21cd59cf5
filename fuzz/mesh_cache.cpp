// Fuzz target: mesh cache bytes decoded as the game decodes the cache beside an OBJ. The bytes
// are judged against the OBJ identity their own header names, as given and again with the body
// checksum made right, so the checks behind the checksum are reached too. A decoded mesh must
// encode back to the very same bytes; a refusal must say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/MeshCache.h"

namespace {

void Check(const std::vector<uint8_t>& bytes, const engine::MeshSource& source) {
  std::string why;
  const auto mesh = engine::DecodeMeshCache(bytes, source, &why);
  if (!mesh) {
    if (why.empty()) std::abort();
    return;
  }
  if (engine::EncodeMeshCache(*mesh, source) != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::ClearSinks();
    return true;
  }();
  (void)ready;
  std::vector<uint8_t> bytes(data, data + size);
  engine::MeshSource source;
  if (size >= engine::kMeshCacheChecksumAt) {
    std::memcpy(&source.size, data + 8, sizeof source.size);
    std::memcpy(&source.hash, data + 16, sizeof source.hash);
  }
  Check(bytes, source);
  if (size >= engine::kMeshCacheBodyAt) {
    const uint64_t sum = engine::HashMeshBytes(bytes.data() + engine::kMeshCacheBodyAt,
                                               size - engine::kMeshCacheBodyAt);
    std::memcpy(bytes.data() + engine::kMeshCacheChecksumAt, &sum, sizeof sum);
    Check(bytes, source);
  }
  return 0;
}
