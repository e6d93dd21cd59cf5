// Mesh cache encoding: a fixed header, the submeshes, then vertices and indices as
// they lie in memory (little-endian, as every platform the game runs on).
// Relies on Mesh and ObjImporter; every read is bounds-checked and the body checksummed, so a
// damaged file is only a miss.
#include "engine/render/MeshCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "engine/content/ContentError.h"
#include "engine/platform/Log.h"
#include "engine/render/ObjImporter.h"

namespace engine {

namespace {

// Version 2 added the body checksum.
constexpr char kMagic[8] = {'A', 'E', 'R', 'M', 'E', 'S', 'H', '2'};
// Far beyond any model of the game; a larger file is not one of its caches.
constexpr size_t kMaxCacheBytes = 64u << 20;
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
    if (n) std::memcpy(to, bytes.data() + at, n);  // an empty vector's data() may be null
    at += n;
    return true;
  }
  template <typename T>
  bool Get(T& value) {
    return Take(&value, sizeof(T));
  }
};

}  // namespace

uint64_t HashMeshBytes(const uint8_t* data, size_t size) {
  // FNV-1a over 8-byte words (and the tail byte by byte), with a shift after each multiply:
  // the multiply alone carries a change only upwards, so two flipped top bits (two floats'
  // signs) would cancel out. Quick enough to check on every load.
  uint64_t h = 0xcbf29ce484222325ull ^ size;
  constexpr uint64_t kPrime = 0x100000001b3ull;
  const auto mix = [&h](uint64_t word) {
    h = (h ^ word) * kPrime;
    h ^= h >> 29;
  };
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, data + i, 8);
    mix(word);
  }
  for (; i < size; ++i) mix(data[i]);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

MeshSource IdentifyMeshSource(const std::vector<uint8_t>& objBytes) {
  return {objBytes.size(), HashMeshBytes(objBytes.data(), objBytes.size())};
}

std::string MeshCachePath(const std::string& objFile) {
  const size_t dot = objFile.rfind('.');
  return (dot == std::string::npos ? objFile : objFile.substr(0, dot)) + ".meshbin";
}

std::vector<uint8_t> EncodeMeshCache(const Mesh& mesh, const MeshSource& source) {
  size_t size = kMeshCacheBodyAt + 3 * sizeof(uint32_t) +
                mesh.vertices.size() * sizeof(MeshVertex) + mesh.indices.size() * sizeof(uint32_t);
  for (const SubMesh& s : mesh.subMeshes) size += 3 * sizeof(uint32_t) + s.materialName.size();
  std::vector<uint8_t> out(size);
  Writer w{out};
  w.Put(kMagic, sizeof kMagic);
  w.Put(source.size);
  w.Put(source.hash);
  w.Put(uint64_t{0});  // the body checksum, once the body is written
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
  const uint64_t checksum = HashMeshBytes(out.data() + kMeshCacheBodyAt, size - kMeshCacheBodyAt);
  std::memcpy(out.data() + kMeshCacheChecksumAt, &checksum, sizeof checksum);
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

std::optional<Mesh> DecodeMeshCache(const std::vector<uint8_t>& bytes, const MeshSource& source,
                                    std::string* why) {
  const auto miss = [why](const char* reason) -> std::optional<Mesh> {
    if (why) *why = reason;
    return std::nullopt;
  };
  Reader r{bytes};
  char magic[sizeof kMagic];
  MeshSource made;
  uint64_t checksum = 0;
  if (!r.Take(magic, sizeof magic) || std::memcmp(magic, kMagic, 7) != 0)
    return miss("is not a mesh cache");
  if (magic[7] != kMagic[7]) return miss("is of another format version");
  if (!r.Get(made.size) || !r.Get(made.hash) || !r.Get(checksum)) return miss("is cut short");
  if (made.size != source.size || made.hash != source.hash)
    return miss("is stale (made from other OBJ bytes)");
  // Nothing of the body is believed before it matches its checksum.
  if (HashMeshBytes(bytes.data() + r.at, bytes.size() - r.at) != checksum)
    return miss("is damaged (its body does not match its checksum)");

  uint32_t vertexCount = 0, indexCount = 0, subMeshCount = 0;
  if (!r.Get(vertexCount) || !r.Get(indexCount) || !r.Get(subMeshCount))
    return miss("is cut short");
  // No OBJ the importer takes has no faces, so neither has any cache made from one.
  if (vertexCount == 0 || indexCount == 0) return miss("holds no triangles");
  // Counts are checked against what is left before anything is sized by them.
  const size_t left = bytes.size() - r.at;
  if (subMeshCount > left / 12 || static_cast<uint64_t>(vertexCount) * sizeof(MeshVertex) +
                                          static_cast<uint64_t>(indexCount) * sizeof(uint32_t) >
                                      left)
    return miss("has counts larger than the file");
  Mesh mesh;
  mesh.subMeshes.resize(subMeshCount);
  for (SubMesh& s : mesh.subMeshes) {
    uint32_t nameLength = 0;
    if (!r.Get(s.firstIndex) || !r.Get(s.indexCount) || !r.Get(nameLength) ||
        nameLength > bytes.size() - r.at)
      return miss("is cut short");
    s.materialName.resize(nameLength);
    r.Take(s.materialName.data(), nameLength);
    if (s.firstIndex > indexCount || s.indexCount > indexCount - s.firstIndex)
      return miss("has a submesh outside its indices");
  }
  mesh.vertices.resize(vertexCount);
  mesh.indices.resize(indexCount);
  if (!r.Take(mesh.vertices.data(), vertexCount * sizeof(MeshVertex)) ||
      !r.Take(mesh.indices.data(), indexCount * sizeof(uint32_t)))
    return miss("is cut short");
  if (r.at != bytes.size()) return miss("has bytes after its indices");
  for (uint32_t i : mesh.indices)
    if (i >= vertexCount) return miss("has an index past its vertices");
  static_assert(sizeof(MeshVertex) % sizeof(float) == 0);
  for (const MeshVertex& v : mesh.vertices) {
    float values[sizeof(MeshVertex) / sizeof(float)];
    std::memcpy(values, &v, sizeof values);
    for (float f : values)
      if (!std::isfinite(f)) return miss("holds a vertex value that is not a finite number");
  }
  mesh.MarkChanged();
  return mesh;
}

Mesh LoadObjWithCache(const std::string& objFile, const std::string& fileName) {
  std::vector<uint8_t> obj;
  switch (ReadRegularFile(objFile, obj)) {
    case FileRead::Ok:
      break;
    case FileRead::NotRegular:
      throw ContentError(fileName, "", "cannot read OBJ: it is not a regular file");
    default:
      throw ContentError(fileName, "", "cannot read OBJ: the file cannot be read");
  }
  const std::string cacheFile = MeshCachePath(objFile);
  std::vector<uint8_t> cache;
  std::string why;
  switch (ReadRegularFile(cacheFile, cache, kMaxCacheBytes)) {
    case FileRead::Ok:
      if (auto cached = DecodeMeshCache(cache, IdentifyMeshSource(obj), &why))
        return std::move(*cached);
      break;
    case FileRead::Missing:
      break;
    case FileRead::NotRegular:
      why = "is not a regular file";
      break;
    case FileRead::TooLarge:
      why = "is larger than any mesh cache";
      break;
    case FileRead::Failed:
      why = "cannot be read";
      break;
  }
  if (!why.empty()) Log::Infof("{}: its mesh cache {}; reading the OBJ", fileName, why);
  return ImportObjText(std::string(obj.begin(), obj.end()), fileName,
                       std::filesystem::path(objFile).parent_path().string());
}

FileRead ReadRegularFile(const std::string& file, std::vector<uint8_t>& out, size_t maxBytes) {
  // Opened without blocking and checked on the open descriptor: a pipe would otherwise wait
  // for a writer, and a folder reads as an absurd size.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return FileRead::Failed;
  if (!S_ISREG(st.st_mode)) return FileRead::NotRegular;
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) return FileRead::TooLarge;
  out.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return FileRead::Failed;  // an error, or the file shrank while being read
    done += static_cast<size_t>(got);
  }
  return FileRead::Ok;
}

bool ReadWholeFile(const std::string& file, std::vector<uint8_t>& out) {
  return ReadRegularFile(file, out) == FileRead::Ok;
}

}  // namespace engine
