// Mesh generators. Every triangle goes through AddTriangle, which orders the
// corners so the face points along the vertex normals: one place decides winding.
// Relies on glm and nlohmann-json.
#include "engine/render/MeshPrimitives.h"

#include <nlohmann/json.hpp>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "engine/content/ContentError.h"
#include "engine/math/MathJson.h"

namespace engine {

namespace {

// Builds five shapes as vertex and index lists, and picks one by name or from a JSON object. A
// generator appends vertices with outward normals before the triangles that use them, because
// AddTriangle reads the stored positions and normals; Finish then completes the mesh. The curved
// walls are grids whose last column repeats the first position with a texture coordinate of 1
// instead of 0, so the index arithmetic needs no wrap-around. ByName answers false for a name it
// does not know, while FromJson throws a ContentError.
constexpr float kPi = glm::pi<float>();

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  const glm::vec3 pa = m.vertices[a].position, pb = m.vertices[b].position,
                  pc = m.vertices[c].position;
  // Only the sign of the dot product counts, so the sum need not be normalised. For Quad's first
  // triangle the cross product is (0, 0, -1), the same way as its normals, and the order stays.
  const glm::vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  // In left-handed axes a face seen clockwise from outside has cross(b-a, c-a) along its normal.
  if (glm::dot(glm::cross(pb - pa, pc - pa), n) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Hands back an index, which stays valid while later calls grow the vector; a reference would not.
uint32_t AddVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  m.vertices.push_back({p, n, uv, glm::vec4(1.0f)});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A square face of edge `size` centred at `centre`; uv runs right and up as seen from outside.
void AddFace(Mesh& m, glm::vec3 centre, glm::vec3 normal, glm::vec3 up, float size) {
  // normal and up must be perpendicular unit vectors, or the face is no square of the given size.
  // Normal (0, 0, -1) with up (0, 1, 0) gives right (1, 0, 0), so a face of size 1 at the origin
  // has v00 at (-0.5, -0.5, 0).
  const glm::vec3 right = glm::cross(normal, up);
  const float h = size * 0.5f;
  const uint32_t v00 = AddVertex(m, centre - right * h - up * h, normal, {0, 0});
  const uint32_t v10 = AddVertex(m, centre + right * h - up * h, normal, {1, 0});
  const uint32_t v11 = AddVertex(m, centre + right * h + up * h, normal, {1, 1});
  const uint32_t v01 = AddVertex(m, centre - right * h + up * h, normal, {0, 1});
  AddTriangle(m, v00, v01, v11);
  AddTriangle(m, v00, v11, v10);
}

// Comes after all geometry: the submesh takes its length from the index count and the bounds are
// computed from the vertices. Mesh's copy constructor carries the bounds along.
Mesh Finish(Mesh m, const char* name) {
  m.name = std::string("Builtin/") + name;
  m.SetSingleSubMesh();
  m.MarkChanged();
  return m;
}

}  // namespace

Mesh MeshPrimitives::Cube() {
  Mesh m;
  const glm::vec3 y(0, 1, 0), z(0, 0, 1);
  AddFace(m, {0, 0, -0.5f}, {0, 0, -1}, y, 1.0f);
  AddFace(m, {0, 0, 0.5f}, {0, 0, 1}, y, 1.0f);
  AddFace(m, {-0.5f, 0, 0}, {-1, 0, 0}, y, 1.0f);
  AddFace(m, {0.5f, 0, 0}, {1, 0, 0}, y, 1.0f);
  // y is parallel to these two normals and would make right zero, collapsing the face. With z
  // above and -z below, right is +x on both.
  AddFace(m, {0, 0.5f, 0}, {0, 1, 0}, z, 1.0f);
  AddFace(m, {0, -0.5f, 0}, {0, -1, 0}, -z, 1.0f);
  return Finish(std::move(m), "Cube");
}

Mesh MeshPrimitives::Quad() {
  Mesh m;
  AddFace(m, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 1.0f);
  return Finish(std::move(m), "Quad");
}

Mesh MeshPrimitives::Sphere(float radius, int segments, int rings) {
  Mesh m;
  segments = std::max(segments, 3);
  // A single ring would leave no triangles, since its one band touches both poles and each pole
  // drops half of a band.
  rings = std::max(rings, 2);
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / rings;
    const float lat = (v - 0.5f) * kPi;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float lon = u * 2.0f * kPi;
      const glm::vec3 n(std::cos(lat) * std::cos(lon), std::sin(lat),
                        std::cos(lat) * std::sin(lon));
      AddVertex(m, n * radius, n, {u, v});
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // With 24 segments a row holds 25 vertices, so r = 1, s = 0 gives 25, 26, 50, 51. At the
      // bottom pole a and b share a position, at the top c and d do; skipping those leaves 24 * 16
      // * 2 - 48 = 720 triangles by default.
      const uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      if (r > 0) AddTriangle(m, a, b, d);  // the pole rows would be degenerate
      if (r < rings - 1) AddTriangle(m, a, d, c);
    }
  return Finish(std::move(m), "Sphere");
}

Mesh MeshPrimitives::Cylinder(float radius, float height, int segments) {
  Mesh m;
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  for (int s = 0; s <= segments; ++s) {
    const float u = static_cast<float>(s) / segments;
    const float a = u * 2.0f * kPi;
    const glm::vec3 n(std::cos(a), 0, std::sin(a));
    AddVertex(m, n * radius + glm::vec3(0, -h, 0), n, {u, 0});
    AddVertex(m, n * radius + glm::vec3(0, h, 0), n, {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    // Bottom vertices have even indices and top ones odd, so a and b are one vertical edge and c
    // and d the next.
    const uint32_t a = s * 2, b = a + 1, c = a + 2, d = a + 3;
    AddTriangle(m, a, b, d);
    AddTriangle(m, a, d, c);
  }
  // The caps get vertices of their own because their normals point along y, which keeps the rim a
  // hard edge.
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 n(0, side, 0);
    const uint32_t centre = AddVertex(m, n * h, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      const float a = static_cast<float>(s) / segments * 2.0f * kPi;
      const glm::vec2 c(std::cos(a), std::sin(a));
      AddVertex(m, glm::vec3(c.x * radius, side * h, c.y * radius), n, c * 0.5f + 0.5f);
    }
    // The rim starts at centre + 1 and has segments + 1 vertices, so centre + 2 + s stays inside
    // it at the last s. Both caps pass the same corner order; AddTriangle turns the one that faces
    // the wrong way.
    for (int s = 0; s < segments; ++s) AddTriangle(m, centre, centre + 1 + s, centre + 2 + s);
  }
  return Finish(std::move(m), "Cylinder");
}

Mesh MeshPrimitives::Torus(float radius, float tube, int segments, int sides) {
  Mesh m;
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  for (int s = 0; s <= segments; ++s) {
    const float u = static_cast<float>(s) / segments;
    const float a = u * 2.0f * kPi;
    const glm::vec3 dir(std::cos(a), std::sin(a), 0);
    for (int t = 0; t <= sides; ++t) {
      const float v = static_cast<float>(t) / sides;
      const float b = v * 2.0f * kPi;
      // The tube's circle lies in the plane of dir and z. At b = 0 the vertex is radius + tube
      // from the axis, 0.5 by default.
      const glm::vec3 n = dir * std::cos(b) + glm::vec3(0, 0, std::sin(b));
      AddVertex(m, dir * radius + n * tube, n, {u, v});
    }
  }
  const int row = sides + 1;
  for (int s = 0; s < segments; ++s)
    for (int t = 0; t < sides; ++t) {
      const uint32_t a = s * row + t, b = a + 1, c = a + row, d = c + 1;
      AddTriangle(m, a, b, d);
      AddTriangle(m, a, d, c);
    }
  return Finish(std::move(m), "Torus");
}

// Case matters, and out is left untouched when the result is false. Assigning to out also raises
// its version.
bool MeshPrimitives::ByName(const std::string& name, Mesh& out) {
  if (name == "Cube")
    out = Cube();
  else if (name == "Quad")
    out = Quad();
  else if (name == "Sphere")
    out = Sphere();
  else if (name == "Cylinder")
    out = Cylinder();
  else if (name == "Torus")
    out = Torus();
  else
    return false;
  out.name = "Builtin/" + name;
  return true;
}

Mesh MeshPrimitives::FromJson(const nlohmann::json& j, const std::string& fileName) {
  if (!j.is_object()) throw ContentError(fileName, "", "expected object");
  auto number = [&](const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    try {
      return FloatFromJson(*it);
    } catch (const MathJsonError& e) {
      throw ContentError(fileName, key, e.what());
    }
  };
  auto count = [&](const char* key, int fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // The type test goes first: get would cut 24.5 down to 24.
    if (!it->is_number_integer() || it->get<int>() < 3 || it->get<int>() > 512)
      throw ContentError(fileName, key, "expected integer from 3 to 512");
    return it->get<int>();
  };
  // The list is shared by all shapes, so "tube" on a cube passes and its value is not looked at.
  // Running before the shape check, it reports a misspelt "shape" key as an unknown field.
  static const char* known[] = {"shape", "radius", "tube", "height", "segments", "rings", "sides"};
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find_if(std::begin(known), std::end(known),
                     [&](const char* k) { return it.key() == k; }) == std::end(known))
      throw ContentError(fileName, it.key(), "unknown field");
  auto shape = j.find("shape");
  if (shape == j.end() || !shape->is_string())
    throw ContentError(fileName, "shape", "expected cube, quad, sphere, cylinder or torus");
  const std::string s = shape->get<std::string>();
  Mesh m;
  if (s == "cube")
    m = Cube();
  else if (s == "quad")
    m = Quad();
  else if (s == "sphere")
    m = Sphere(number("radius", 0.5f), count("segments", 24), count("rings", 16));
  else if (s == "cylinder")
    m = Cylinder(number("radius", 0.5f), number("height", 1.0f), count("segments", 24));
  else if (s == "torus")
    m = Torus(number("radius", 0.4f), number("tube", 0.1f), count("segments", 32),
              count("sides", 12));
  else
    throw ContentError(fileName, "shape", "expected cube, quad, sphere, cylinder or torus");
  return m;
}

}  // namespace engine
