// Mesh cache encoding: a fixed header, the submeshes, then vertices and indices as
// they lie in memory (little-endian, as every platform the game runs on).
// Relies on Mesh; every read is bounds-checked so a damaged file is only a miss.
#include "engine/render/MeshCache.h"

#include <cstring>
#include <fstream>
#include <type_traits>

namespace engine {

namespace {

constexpr char kMagic[8] = {'A', 'E', 'R', 'M', 'E', 'S', 'H', '1'};
static_assert(sizeof(MeshVertex) == 12 * sizeof(float), "vertices are stored unpadded");
static_assert(std::is_trivially_copyable_v<MeshVertex>);

// The whole file is sized first and filled in place.
struct Writer {
  std::vector<uint8_t>& out;
  size_t at = 0;
  void Put(const void* from, size_t n) {
    if (n) std::memcpy(out.data() + at, from, n);
    at += n;
  }
  template <typename T>
  void Put(const T& value) {
    Put(&value, sizeof(T));
  }
};

struct Reader {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  bool Take(void* to, size_t n) {
    if (n > bytes.size() - at) return false;
    std::memcpy(to, bytes.data() + at, n);
    at += n;
    return true;
  }
  template <typename T>
  bool Get(T& value) {
    return Take(&value, sizeof(T));
  }
};

}  // namespace

MeshSource IdentifyMeshSource(const std::vector<uint8_t>& objBytes) {
  // FNV-1a over 8-byte words (and the tail byte by byte): quick enough to check on
  // every load, and any edit of the OBJ changes it.
  uint64_t h = 0xcbf29ce484222325ull;
  constexpr uint64_t kPrime = 0x100000001b3ull;
  size_t i = 0;
  for (; i + 8 <= objBytes.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, objBytes.data() + i, 8);
    h = (h ^ word) * kPrime;
  }
  for (; i < objBytes.size(); ++i) h = (h ^ objBytes[i]) * kPrime;
  return {objBytes.size(), h};
}

std::string MeshCachePath(const std::string& objFile) {
  const size_t dot = objFile.rfind('.');
  return (dot == std::string::npos ? objFile : objFile.substr(0, dot)) + ".meshbin";
}

std::vector<uint8_t> EncodeMeshCache(const Mesh& mesh, const MeshSource& source) {
  size_t size = sizeof kMagic + 2 * sizeof(uint64_t) + 3 * sizeof(uint32_t) +
                mesh.vertices.size() * sizeof(MeshVertex) + mesh.indices.size() * sizeof(uint32_t);
  for (const SubMesh& s : mesh.subMeshes) size += 3 * sizeof(uint32_t) + s.materialName.size();
  std::vector<uint8_t> out(size);
  Writer w{out};
  w.Put(kMagic, sizeof kMagic);
  w.Put(source.size);
  w.Put(source.hash);
  w.Put(static_cast<uint32_t>(mesh.vertices.size()));
  w.Put(static_cast<uint32_t>(mesh.indices.size()));
  w.Put(static_cast<uint32_t>(mesh.subMeshes.size()));
  for (const SubMesh& s : mesh.subMeshes) {
    w.Put(s.firstIndex);
    w.Put(s.indexCount);
    w.Put(static_cast<uint32_t>(s.materialName.size()));
    w.Put(s.materialName.data(), s.materialName.size());
  }
  w.Put(mesh.vertices.data(), mesh.vertices.size() * sizeof(MeshVertex));
  w.Put(mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
  return out;
}

std::optional<MeshSource> RecordedMeshSource(const std::vector<uint8_t>& bytes) {
  Reader r{bytes};
  char magic[sizeof kMagic];
  MeshSource made;
  if (!r.Take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
      !r.Get(made.size) || !r.Get(made.hash))
    return std::nullopt;
  return made;
}

std::optional<Mesh> DecodeMeshCache(const std::vector<uint8_t>& bytes, const MeshSource& source) {
  Reader r{bytes};
  char magic[sizeof kMagic];
  MeshSource made;
  uint32_t vertexCount = 0, indexCount = 0, subMeshCount = 0;
  if (!r.Take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
      !r.Get(made.size) || !r.Get(made.hash) || made.size != source.size ||
      made.hash != source.hash || !r.Get(vertexCount) || !r.Get(indexCount) || !r.Get(subMeshCount))
    return std::nullopt;
  // Counts are checked against what is left before anything is sized by them.
  const size_t left = bytes.size() - r.at;
  if (subMeshCount > left / 12 || static_cast<uint64_t>(vertexCount) * sizeof(MeshVertex) +
                                          static_cast<uint64_t>(indexCount) * sizeof(uint32_t) >
                                      left)
    return std::nullopt;
  Mesh mesh;
  mesh.subMeshes.resize(subMeshCount);
  for (SubMesh& s : mesh.subMeshes) {
    uint32_t nameLength = 0;
    if (!r.Get(s.firstIndex) || !r.Get(s.indexCount) || !r.Get(nameLength) ||
        nameLength > bytes.size() - r.at)
      return std::nullopt;
    s.materialName.resize(nameLength);
    r.Take(s.materialName.data(), nameLength);
    if (s.firstIndex > indexCount || s.indexCount > indexCount - s.firstIndex) return std::nullopt;
  }
  mesh.vertices.resize(vertexCount);
  mesh.indices.resize(indexCount);
  if (!r.Take(mesh.vertices.data(), vertexCount * sizeof(MeshVertex)) ||
      !r.Take(mesh.indices.data(), indexCount * sizeof(uint32_t)) || r.at != bytes.size())
    return std::nullopt;
  for (uint32_t i : mesh.indices)
    if (i >= vertexCount) return std::nullopt;
  mesh.MarkChanged();
  return mesh;
}

bool ReadWholeFile(const std::string& file, std::vector<uint8_t>& out) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

}  // namespace engine
