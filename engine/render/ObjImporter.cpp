// OBJ import through tinyobjloader: vertices de-duplicated per (position,
// normal, uv) triple, faces grouped by material into submeshes.
// Relies on tinyobjloader (triangulating) and Mesh.
#include "engine/render/ObjImporter.h"

#include <tiny_obj_loader.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "engine/content/ContentError.h"

namespace engine {

Mesh ImportObj(const std::string& file, const std::string& fileName) {
  tinyobj::ObjReaderConfig config;
  config.triangulate = true;
  config.mtl_search_path = std::filesystem::path(file).parent_path().string();
  tinyobj::ObjReader reader;
  if (!reader.ParseFromFile(file, config)) {
    std::string why = reader.Error();
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
    throw ContentError(fileName, "", "cannot read OBJ: " + (why.empty() ? "unknown error" : why));
  }
  const tinyobj::attrib_t& attrib = reader.GetAttrib();
  const auto& materials = reader.GetMaterials();

  // Faces per material id, keeping the order in which ids first appear.
  std::vector<int> order;
  std::map<int, std::vector<uint32_t>> groups;
  Mesh mesh;
  std::map<std::tuple<int, int, int>, uint32_t> seen;
  for (const tinyobj::shape_t& shape : reader.GetShapes()) {
    const auto& idx = shape.mesh.indices;
    for (size_t f = 0; f + 2 < idx.size(); f += 3) {
      const int material = shape.mesh.material_ids.empty() ? -1 : shape.mesh.material_ids[f / 3];
      if (!groups.count(material)) order.push_back(material);
      auto& out = groups[material];
      uint32_t corner[3];
      for (int k = 0; k < 3; ++k) {
        const tinyobj::index_t& i = idx[f + k];
        if (i.vertex_index < 0) throw ContentError(fileName, "", "face without a position");
        const auto key = std::make_tuple(i.vertex_index, i.normal_index, i.texcoord_index);
        auto found = seen.find(key);
        if (found != seen.end()) {
          corner[k] = found->second;
          continue;
        }
        MeshVertex v;
        const float* p = &attrib.vertices[3 * static_cast<size_t>(i.vertex_index)];
        v.position = {-p[0], p[1], p[2]};
        if (i.normal_index >= 0) {
          const float* n = &attrib.normals[3 * static_cast<size_t>(i.normal_index)];
          v.normal = {-n[0], n[1], n[2]};
        } else {
          v.normal = glm::vec3(0.0f);  // filled from the faces below
        }
        if (i.texcoord_index >= 0) {
          const float* t = &attrib.texcoords[2 * static_cast<size_t>(i.texcoord_index)];
          v.uv = {t[0], t[1]};
        }
        if (attrib.colors.size() >= attrib.vertices.size()) {
          const float* c = &attrib.colors[3 * static_cast<size_t>(i.vertex_index)];
          v.color = {c[0], c[1], c[2], 1.0f};
        }
        mesh.vertices.push_back(v);
        corner[k] = static_cast<uint32_t>(mesh.vertices.size() - 1);
        seen.emplace(key, corner[k]);
      }
      // Mirroring x turns counter-clockwise faces clockwise only if the corners swap.
      out.insert(out.end(), {corner[0], corner[2], corner[1]});
    }
  }
  for (int material : order) {
    const auto& faces = groups[material];
    SubMesh sm;
    sm.firstIndex = static_cast<uint32_t>(mesh.indices.size());
    sm.indexCount = static_cast<uint32_t>(faces.size());
    if (material >= 0 && material < static_cast<int>(materials.size()))
      sm.materialName = materials[material].name;
    mesh.indices.insert(mesh.indices.end(), faces.begin(), faces.end());
    mesh.subMeshes.push_back(sm);
  }
  // Corners without a normal get the area-weighted average of their faces' normals.
  std::vector<glm::vec3> accum(mesh.vertices.size(), glm::vec3(0.0f));
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    const glm::vec3 n = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                   mesh.vertices[c].position - mesh.vertices[a].position);
    accum[a] += n;
    accum[b] += n;
    accum[c] += n;
  }
  for (size_t v = 0; v < mesh.vertices.size(); ++v)
    if (mesh.vertices[v].normal == glm::vec3(0.0f))
      mesh.vertices[v].normal =
          glm::length(accum[v]) > 0.0f ? glm::normalize(accum[v]) : glm::vec3(0, 1, 0);
  mesh.MarkChanged();
  return mesh;
}

}  // namespace engine
