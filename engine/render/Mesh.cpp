// Mesh bookkeeping: bounds, surface sampling, GPU handle release and loading.
// Relies on MeshCache (and through it ObjImporter) and MeshPrimitives for the actual geometry.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/ContentError.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshPrimitives.h"

namespace engine {

Mesh::~Mesh() {
  ReleaseGpu();
}

Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      indices(other.indices),
      subMeshes(other.subMeshes),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name = other.name;
  vertices = other.vertices;
  indices = other.indices;
  subMeshes = other.subMeshes;
  MarkChanged();
  return *this;
}

void Mesh::ReleaseGpu() {
  Graphics::ReleaseLater(GpuObjectKind::VertexArray, gpuVao, gpuContext);
  Graphics::ReleaseLater(GpuObjectKind::VertexArray, gpuInstancedVao, gpuContext);
  Graphics::ReleaseLater(GpuObjectKind::Buffer, gpuVbo, gpuContext);
  Graphics::ReleaseLater(GpuObjectKind::Buffer, gpuIbo, gpuContext);
  gpuVao = gpuVbo = gpuIbo = gpuInstancedVao = 0;
}

void Mesh::MarkChanged() {
  ++version_;
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  bounds_.min = bounds_.max = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    bounds_.min = glm::min(bounds_.min, v.position);
    bounds_.max = glm::max(bounds_.max, v.position);
  }
}

void Mesh::SetSingleSubMesh() {
  subMeshes = {SubMesh{0, static_cast<uint32_t>(indices.size()), ""}};
}

float Mesh::surfaceArea() const {
  TriangleAtArea(0.0f);  // builds the prefix
  return areaPrefix_.empty() ? 0.0f : areaPrefix_.back();
}

size_t Mesh::TriangleAtArea(float u) const {
  if (areaVersion_ != version_ || areaPrefix_.size() != triangleCount()) {
    areaPrefix_.clear();
    float sum = 0.0f;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      const glm::vec3 a = vertices[indices[t]].position;
      const glm::vec3 b = vertices[indices[t + 1]].position;
      const glm::vec3 c = vertices[indices[t + 2]].position;
      sum += 0.5f * glm::length(glm::cross(b - a, c - a));
      areaPrefix_.push_back(sum);
    }
    areaVersion_ = version_;
  }
  if (areaPrefix_.empty()) return 0;
  const float target = std::clamp(u, 0.0f, 1.0f) * areaPrefix_.back();
  auto it = std::upper_bound(areaPrefix_.begin(), areaPrefix_.end(), target);
  return std::min(static_cast<size_t>(it - areaPrefix_.begin()), areaPrefix_.size() - 1);
}

std::shared_ptr<Mesh> Mesh::Load(const LoadRequest& request) {
  const std::string ext = std::filesystem::path(request.file).extension().string();
  std::shared_ptr<Mesh> mesh;
  if (ext == ".obj") {
    // The binary cache beside the OBJ is used while it was made from these very bytes.
    mesh = std::make_shared<Mesh>(LoadObjWithCache(request.file, request.fileName));
  } else if (ext == ".meshbin") {
    // A package that ships the caches alone (the browser's: half the bytes of the OBJ text,
    // and nothing to parse). Each was checked against its OBJ when the content was made.
    std::vector<uint8_t> cache;
    std::optional<Mesh> cached;
    std::string why = "cannot be read";
    if (ReadWholeFile(request.file, cache)) {
      why = "is no mesh cache of this version";
      if (const std::optional<MeshSource> source = RecordedMeshSource(cache))
        cached = DecodeMeshCache(cache, *source, &why);
    }
    if (!cached) throw ContentError(request.fileName, "", "the mesh cache " + why);
    mesh = std::make_shared<Mesh>(std::move(*cached));
  } else {
    const nlohmann::json j = ParseContentFile(request.file, request.fileName);
    mesh = std::make_shared<Mesh>(MeshPrimitives::FromJson(j, request.fileName));
  }
  mesh->name = request.path;
  return mesh;
}

}  // namespace engine
