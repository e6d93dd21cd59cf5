// OBJ import through tinyobjloader: vertices de-duplicated per (position,
// normal, uv) triple, faces grouped by material into submeshes.
// Relies on tinyobjloader (triangulating) and Mesh.
#include "engine/render/ObjImporter.h"

#include <tiny_obj_loader.h>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <tuple>

#include "engine/content/ContentError.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

[[noreturn]] void ThrowUnreadable(std::string why, const std::string& fileName) {
  while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
  throw ContentError(fileName, "",
                     "cannot read OBJ: " + (why.empty() ? "unknown error" : Log::Printable(why)));
}

// Every number of every list is finite: a nan or inf would poison the normals, the bounds
// and every draw that uses the mesh.
void CheckFinite(const std::vector<tinyobj::real_t>& list, size_t stride, const char* what,
                 const std::string& fileName) {
  for (size_t i = 0; i < list.size(); ++i)
    if (!std::isfinite(list[i]))
      throw ContentError(fileName, "",
                         fmt::format("{} {} is not a finite number", what, i / stride + 1));
}

// The numbers of the v, vn and vt lines, checked before the reader sees them: it takes a word
// that is not a number (such as nan) as 0, and one too large for a float as infinite.
void CheckNumbers(std::string_view text, const std::string& fileName) {
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    auto next = [&line]() {
      const size_t start = line.find_first_not_of(" \t\r");
      if (start == std::string_view::npos) return std::string_view();
      line.remove_prefix(start);
      const size_t stop = std::min(line.find_first_of(" \t\r"), line.size());
      const std::string_view word = line.substr(0, stop);
      line.remove_prefix(stop);
      return word;
    };
    const std::string_view kind = next();
    if (kind != "v" && kind != "vn" && kind != "vt") continue;
    for (std::string_view word = next(); !word.empty(); word = next()) {
      float value = 0.0f;
      const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
      if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value))
        throw ContentError(fileName, "",
                           fmt::format("line {}: \"{}\" is not a finite number", lineNumber,
                                       Log::Printable(word)));
    }
  }
}

// A face corner's index into one of the lists (count entries of stride numbers each); -1
// means the corner has none, which only a position may not be.
void CheckIndex(int index, size_t listSize, size_t stride, const char* what, bool required,
                const std::string& fileName) {
  const size_t count = listSize / stride;
  if (index < 0 && !required) return;
  if (index < 0) throw ContentError(fileName, "", "face without a position");
  if (static_cast<size_t>(index) >= count)
    throw ContentError(fileName, what,
                       fmt::format("a face refers to {} {}, but the file has {}", what,
                                   static_cast<int64_t>(index) + 1, count));
}

Mesh BuildMesh(const tinyobj::attrib_t& attrib, const std::vector<tinyobj::shape_t>& shapes,
               const std::vector<tinyobj::material_t>& materials, const std::string& fileName);

}  // namespace

Mesh ImportObj(const std::string& file, const std::string& fileName) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (!in || !(text << in.rdbuf())) ThrowUnreadable("the file cannot be read", fileName);
  return ImportObjText(text.str(), fileName, std::filesystem::path(file).parent_path().string());
}

Mesh ImportObjText(const std::string& text, const std::string& fileName) {
  tinyobj::ObjReaderConfig config;
  config.triangulate = true;
  CheckNumbers(text, fileName);
  tinyobj::ObjReader reader;
  if (!reader.ParseFromString(text, "", config)) ThrowUnreadable(reader.Error(), fileName);
  return BuildMesh(reader.GetAttrib(), reader.GetShapes(), reader.GetMaterials(), fileName);
}

Mesh ImportObjText(const std::string& text, const std::string& fileName,
                   const std::string& materialFolder) {
  CheckNumbers(text, fileName);
  // What ObjReader::ParseFromFile does, from text in memory: the material library is still
  // read from the OBJ's folder.
  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warning, error;
  std::istringstream in(text);
  tinyobj::MaterialFileReader materialReader(materialFolder);
  if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, &in, &materialReader,
                        /*triangulate=*/true))
    ThrowUnreadable(error, fileName);
  return BuildMesh(attrib, shapes, materials, fileName);
}

namespace {

Mesh BuildMesh(const tinyobj::attrib_t& attrib, const std::vector<tinyobj::shape_t>& shapes,
               const std::vector<tinyobj::material_t>& materials, const std::string& fileName) {
  CheckFinite(attrib.vertices, 3, "vertex", fileName);
  CheckFinite(attrib.normals, 3, "normal", fileName);
  CheckFinite(attrib.texcoords, 2, "texcoord", fileName);
  CheckFinite(attrib.colors, 3, "colour", fileName);

  // Faces per material id, keeping the order in which ids first appear.
  std::vector<int> order;
  std::map<int, std::vector<uint32_t>> groups;
  Mesh mesh;
  std::map<std::tuple<int, int, int>, uint32_t> seen;
  for (const tinyobj::shape_t& shape : shapes) {
    const auto& idx = shape.mesh.indices;
    for (size_t f = 0; f + 2 < idx.size(); f += 3) {
      const int material = shape.mesh.material_ids.empty() ? -1 : shape.mesh.material_ids[f / 3];
      if (!groups.count(material)) order.push_back(material);
      auto& out = groups[material];
      uint32_t corner[3];
      for (int k = 0; k < 3; ++k) {
        const tinyobj::index_t& i = idx[f + k];
        CheckIndex(i.vertex_index, attrib.vertices.size(), 3, "vertex", true, fileName);
        CheckIndex(i.normal_index, attrib.normals.size(), 3, "normal", false, fileName);
        CheckIndex(i.texcoord_index, attrib.texcoords.size(), 2, "texcoord", false, fileName);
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
  if (mesh.vertices.empty()) throw ContentError(fileName, "", "OBJ has no faces");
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

}  // namespace

}  // namespace engine
