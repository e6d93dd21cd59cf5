// Meshes without a GPU: OBJ import (material groups as submeshes, mirrored
// into left-handed axes with faces still pointing out, computed normals,
// errors), the generated shapes' winding, and loading through Resources.
// Relies on temporary OBJ files written by the tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ObjImporter.h"
#include "engine/render/Render.h"
#include "tests/support/Noise.h"

namespace engine {
namespace {

// Writes small OBJ, MTL and JSON mesh sources into a throwaway folder, imports them or builds
// shapes in code, and checks the resulting vertex, index and submesh data on the CPU. Each test
// owns its folder through a local object, so the files exist only until the test body returns. One
// shared helper compares each triangle's winding with its vertex normals and serves imported and
// generated meshes alike. Error tests catch the exception and check the reported name, which is
// the caller's label and not the path on disk.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the X characters in this buffer with a unique suffix, so the string must be
    // writable and is read back as the path only after the call succeeds.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "aerolune-mesh-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    // The error_code overload reports a failed delete without throwing, which matters because an
    // exception leaving a destructor ends the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const auto p = path_ / name;
    // Creating the parents lets a test pass a nested name such as Meshes/Tri.obj.
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller reads the file.
    std::ofstream(p) << text;
    return p.string();
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Every triangle's corners, in order, turn so that the face points along its normals.
void ExpectFacesPointAlongNormals(const Mesh& m, const std::string& what) {
  ASSERT_FALSE(m.indices.empty()) << what;
  int wrong = 0;
  // Writing the bound as t + 2 keeps all three reads inside the index list, even if its length
  // were not a multiple of three.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                     &c = m.vertices[m.indices[t + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-9f) continue;  // degenerate slivers at poles
    // Summing the corner normals gives a direction for the whole face, even on smooth shapes where
    // they differ. A perpendicular sum counts as wrong too.
    if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << what;
}

// Body is selected twice with Glass between, so a correct import has to merge two separate runs of
// faces. Each face corner is position/texcoord/normal, counted from 1.
constexpr const char* kTwoMaterials = R"(mtllib parts.mtl
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 0 0 1
vn 0 0 -1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
usemtl Body
f 1/1/1 4/4/1 3/3/1 2/2/1
usemtl Glass
f 1/1/1 5/1/1 4/4/1
usemtl Body
f 2/2/1 3/3/1 5/1/1
)";

constexpr const char* kMaterials = R"(newmtl Body
Kd 1 0 0
newmtl Glass
Kd 0 0 1
)";

TEST(ObjImport, MaterialGroupsBecomeSubmeshesInFirstUseOrder) {
  TempFolder dir;
  dir.Write("parts.mtl", kMaterials);
  const Mesh m = ImportObj(dir.Write("parts.obj", kTwoMaterials), "content/Meshes/parts.obj");
  ASSERT_EQ(m.subMeshes.size(), 2u);
  EXPECT_EQ(m.subMeshes[0].materialName, "Body");
  EXPECT_EQ(m.subMeshes[1].materialName, "Glass");
  // The quad splits into 2 triangles, giving 6 indices, and the later triangle adds 3, so Body
  // holds 9. Glass therefore starts at index 9 and the total is 12.
  EXPECT_EQ(m.subMeshes[0].indexCount, 9u) << "the quad (two triangles) and the later Body face";
  EXPECT_EQ(m.subMeshes[1].indexCount, 3u);
  EXPECT_EQ(m.subMeshes[1].firstIndex, 9u);
  EXPECT_EQ(m.indices.size(), 12u);
}

TEST(ObjImport, MirrorsIntoLeftHandedAxesKeepingFacesOutward) {
  TempFolder dir;
  // A quad in the x-y plane wound counter-clockwise seen from +z, normal +z.
  const Mesh m = ImportObj(dir.Write("quad.obj",
                                     "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\n"
                                     "f 1//1 2//1 3//1 4//1\n"),
                           "quad.obj");
  // The source x range 0 to 1 becomes -1 to 0, so x is the mirrored axis. Mirroring alone would
  // turn this quad's winding to face -z, so the corner order has to be reversed to match the
  // unchanged +z normal.
  EXPECT_FLOAT_EQ(m.bounds().min.x, -1.0f);
  EXPECT_FLOAT_EQ(m.bounds().max.x, 0.0f);
  EXPECT_EQ(m.vertices[0].normal, glm::vec3(0, 0, 1));
  ExpectFacesPointAlongNormals(m, "mirrored quad");
}

TEST(ObjImport, ComputesMissingNormalsFromTheFaces) {
  TempFolder dir;
  const Mesh m = ImportObj(dir.Write("n.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), "n.obj");
  // The source triangle faces +z by its winding, and mirroring x leaves that direction alone, so
  // the computed normal must still be +z.
  for (const MeshVertex& v : m.vertices) EXPECT_NEAR(v.normal.z, 1.0f, 1e-5f);
  ExpectFacesPointAlongNormals(m, "computed normals");
}

TEST(ObjImport, UnreadableFilesNameTheFile) {
  TempFolder dir;
  try {
    // The first argument is the path to open and the second is the name to report; the check below
    // fails if the two are mixed up.
    ImportObj((dir.path() / "missing.obj").string(), "content/Meshes/missing.obj");
    FAIL() << "expected ContentError";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "content/Meshes/missing.obj");
  }
}

// Bad OBJ text is a content error naming the file and what is wrong, never a crash.
TEST(ObjImport, BrokenFilesAreContentErrors) {
  const std::string random = aerolune::test::NoiseBytes(100 * 1024, 12345);
  // Index errors quote the number as written in the file, counted from 1. The two overflow cases
  // differ: 1e400 is too large even for a double, while 1e39 fits a double but not a float.
  const struct {
    const char* name;
    std::string text;
    const char* expected;
  } cases[] = {
      {"position past the list", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 999999999\n",
       "vertex 999999999"},
      {"normal past the list", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//2 3//1\n",
       "normal 2"},
      {"texcoord past the list", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/7 3/1\n",
       "texcoord 7"},
      {"nan vertex", "v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n",
       "line 2: \"nan\" is not a finite number"},
      {"infinite normal", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 1e400 1\nf 1//1 2//1 3//1\n",
       "line 4: \"1e400\" is not a finite number"},
      {"float overflow", "v 0 0 0\nv 1e39 0 0\nv 0 1 0\nf 1 2 3\n", "\"1e39\" is not a finite"},
      {"no faces", "v 0 0 0\n", "no faces"},
      {"random bytes", random, ""},
  };
  TempFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both entry points, from disk and from memory, must reject the same text with the same
    // message and file name.
    for (bool fromFile : {true, false}) {
      try {
        if (fromFile)
          ImportObj(dir.Write("bad.obj", c.text), "content/Meshes/bad.obj");
        else
          ImportObjText(c.text, "content/Meshes/bad.obj");
        // ADD_FAILURE records the problem and carries on, where FAIL would return and skip the
        // remaining cases.
        ADD_FAILURE() << "expected ContentError";
      } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "content/Meshes/bad.obj");
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      }
    }
  }
}

TEST(MeshPrimitivesTest, EveryShapeFacesOutwardAndFitsTheUnitBox) {
  const struct {
    const char* name;
    Mesh mesh;
  } cases[] = {{"cube", MeshPrimitives::Cube()},
               {"quad", MeshPrimitives::Quad()},
               {"sphere", MeshPrimitives::Sphere()},
               {"cylinder", MeshPrimitives::Cylinder()},
               {"torus", MeshPrimitives::Torus()}};
  for (const auto& c : cases) {
    ExpectFacesPointAlongNormals(c.mesh, c.name);
    EXPECT_EQ(c.mesh.subMeshes.size(), 1u) << c.name;
    // The corner (0.5, 0.5, 0.5) of a unit box lies sqrt(0.75), about 0.866, from the centre, so
    // no shape's upper bound may be farther out.
    EXPECT_LE(glm::length(c.mesh.bounds().max), std::sqrt(0.75f) + 1e-4f) << c.name;
    EXPECT_GE(c.mesh.bounds().min.x, -0.5f - 1e-4f) << c.name;
  }
  // The quad faces a default camera (looking along +z) and its uv runs right and up.
  const Mesh quad = MeshPrimitives::Quad();
  EXPECT_EQ(quad.vertices[0].normal, glm::vec3(0, 0, -1));
  // Positions run from -0.5 to 0.5, so adding 0.5 gives the uv directly: the corner (-0.5, -0.5)
  // maps to (0, 0).
  for (const MeshVertex& v : quad.vertices) EXPECT_EQ(v.uv, glm::vec2(v.position) + 0.5f);
  EXPECT_NEAR(MeshPrimitives::Cube().surfaceArea(), 6.0f, 1e-4f);
}

TEST(MeshResources, BuiltinsObjAndMeshFilesLoadByPath) {
  TempFolder dir;
  dir.Write("Meshes/Tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  dir.Write("Meshes/Thin.mesh", R"({"shape": "torus", "radius": 0.3, "tube": 0.05, "sides": 6})");
  dir.Write("Meshes/Bad.mesh", R"({"shape": "teapot"})");
  Resources::SetRoot(dir.path().string());
  RegisterRenderLoaders();
  auto cube = Resources::Load<Mesh>("Builtin/Cube");
  ASSERT_NE(cube, nullptr);
  // Six faces with four corners each make 24: corners are not shared between faces, so each face
  // can keep its own flat normal.
  EXPECT_EQ(cube->vertices.size(), 24u);
  // The path carries no extension; the loader finds Tri.obj here and Thin.mesh below.
  auto tri = Resources::Load<Mesh>("Meshes/Tri");
  ASSERT_NE(tri, nullptr);
  EXPECT_EQ(tri->name, "Meshes/Tri");
  auto thin = Resources::Load<Mesh>("Meshes/Thin");
  ASSERT_NE(thin, nullptr);
  // The torus reaches radius plus tube from its centre: 0.3 + 0.05 = 0.35.
  EXPECT_NEAR(thin->bounds().max.x, 0.35f, 1e-3f);
  try {
    Resources::Load<Mesh>("Meshes/Bad");
    FAIL() << "expected ContentError";
  } catch (const ContentError& e) {
    // The reported name starts with content/ although the root is a temporary folder, and path()
    // gives the JSON key at fault.
    EXPECT_EQ(e.file(), "content/Meshes/Bad.mesh");
    EXPECT_EQ(e.path(), "shape");
  }
  Resources::SetRoot("");
}

}  // namespace
}  // namespace engine
