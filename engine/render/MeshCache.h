// The compact binary form of an imported OBJ, kept next to it as "<name>.meshbin" and
// loaded with one read instead of parsing the text. The OBJ stays the source: a cache
// records the size and hash of the OBJ it was made from and counts only while they match.
// Relies on Mesh.
#pragma once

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

// The identity of an OBJ's bytes.
MeshSource IdentifyMeshSource(const std::vector<uint8_t>& objBytes);
std::string MeshCachePath(const std::string& objFile);

std::vector<uint8_t> EncodeMeshCache(const Mesh& mesh, const MeshSource& source);
// The mesh, or none when the bytes are not a whole cache of this source (stale,
// cut short, damaged or of another format version).
std::optional<Mesh> DecodeMeshCache(const std::vector<uint8_t>& bytes, const MeshSource& source);

// The source a cache says it was made from, or none when the bytes are no cache. For a
// package that ships the caches without their OBJs (the browser's), where the committed
// caches were checked against the OBJs when the content was made.
std::optional<MeshSource> RecordedMeshSource(const std::vector<uint8_t>& bytes);

// Whole-file reads; false when the file cannot be read.
bool ReadWholeFile(const std::string& file, std::vector<uint8_t>& out);

}  // namespace engine
