// The compact binary form of an imported OBJ, kept next to it as "<name>.meshbin" and
// loaded with one read instead of parsing the text. The OBJ stays the source: a cache
// records the size and hash of the OBJ it was made from and a checksum of its own body, and
// counts only while all of them match. Relies on Mesh, ObjImporter for a miss and the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

struct MeshSource {
  uint64_t size = 0;
  uint64_t hash = 0;
};

// The 64-bit hash the cache uses for the OBJ's bytes and for its own body: any change of a
// byte, and any reordering of 8-byte words, changes it.
uint64_t HashMeshBytes(const uint8_t* data, size_t size);

// The identity of an OBJ's bytes.
MeshSource IdentifyMeshSource(const std::vector<uint8_t>& objBytes);
std::string MeshCachePath(const std::string& objFile);

// Where the body checksum lies in a cache, and the first byte it covers (the rest of the file).
inline constexpr size_t kMeshCacheChecksumAt = 24;
inline constexpr size_t kMeshCacheBodyAt = 32;

std::vector<uint8_t> EncodeMeshCache(const Mesh& mesh, const MeshSource& source);
// The mesh, or none when the bytes are not a whole cache of this source (stale, cut short,
// damaged, holding a number that is not finite, or of another format version); why, when
// given, then says which in a few words.
std::optional<Mesh> DecodeMeshCache(const std::vector<uint8_t>& bytes, const MeshSource& source,
                                    std::string* why = nullptr);

// The OBJ at objFile: from the cache beside it while that cache is usable, else imported from
// the bytes read for the check, so the OBJ is read once either way. A missing cache is
// silent (a package may ship the OBJ alone); one that is there but unusable (stale, damaged, a
// folder, a pipe) is one information line naming fileName and why. Throws ContentError naming
// fileName when the OBJ itself cannot be read or imported.
Mesh LoadObjWithCache(const std::string& objFile, const std::string& fileName);

enum class FileRead { Ok, Missing, NotRegular, TooLarge, Failed };

// The whole of a regular file, never blocking: a folder, a pipe or a device is NotRegular
// without a byte read, and a file of more than maxBytes is TooLarge.
FileRead ReadRegularFile(const std::string& file, std::vector<uint8_t>& out,
                         size_t maxBytes = SIZE_MAX);
// The source a cache says it was made from, or none when the bytes are no cache. For a
// package that ships the caches without their OBJs (the browser's), where the committed
// caches were checked against the OBJs when the content was made.
std::optional<MeshSource> RecordedMeshSource(const std::vector<uint8_t>& bytes);

// The same as a yes or no.
bool ReadWholeFile(const std::string& file, std::vector<uint8_t>& out);

}  // namespace engine
