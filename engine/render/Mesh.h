// Mesh: triangles with positions, normals, texture coordinates and colours,
// split into submeshes that each take one material. Loaded from OBJ files or
// generated ("Builtin/Cube"); the renderer uploads it on first use.
// Relies on glm; OBJ import lives in ObjImporter, shapes in MeshPrimitives.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct LoadRequest;

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

// A run of the index buffer drawn with one material.
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  std::string materialName;  // the OBJ material group, empty for generated meshes
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;
  // Triangles with front faces wound clockwise as seen from outside (left-handed axes).
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;

  // Recomputes the bounds and marks the mesh for upload; call after editing.
  void MarkChanged();
  // One submesh covering every index, for meshes built by hand.
  void SetSingleSubMesh();
  const Bounds& bounds() const { return bounds_; }
  uint32_t version() const { return version_; }
  size_t triangleCount() const { return indices.size() / 3; }
  // Total area of the triangles, and a triangle picked with probability by area
  // from u in [0, 1): the emitters of particle systems sample surfaces with it.
  float surfaceArea() const;
  size_t TriangleAtArea(float u) const;

  // The renderer's handles (vertex array, vertex and index buffers); 0 until uploaded.
  mutable uint32_t gpuVao = 0, gpuVbo = 0, gpuIbo = 0;
  // The same buffers plus the per-instance matrices, for instanced draws; 0 until one.
  mutable uint32_t gpuInstancedVao = 0;
  mutable uint32_t gpuVersion = 0;
  mutable uint32_t gpuContext = 0;  // Graphics::contextId() at upload

  // The loader for ".obj" files and ".mesh" files (JSON naming a generated shape).
  static std::shared_ptr<Mesh> Load(const LoadRequest& request);

 private:
  void ReleaseGpu();
  Bounds bounds_;
  uint32_t version_ = 1;
  mutable std::vector<float> areaPrefix_;  // running triangle areas, built on first use
  mutable uint32_t areaVersion_ = 0;
};

}  // namespace engine
