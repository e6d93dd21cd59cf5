// Checks the binary mesh cache: the committed caches are those of their OBJ files,
// a stale or damaged cache is never used (and never crashes), and loading falls
// back to the OBJ. Relies on GoogleTest, the real content and a temporary content root.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/platform/Paths.h"
#include "engine/render/MeshCache.h"
#include "engine/render/ObjImporter.h"
#include "engine/render/Render.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void ExpectSameMesh(const Mesh& a, const Mesh& b, const std::string& what) {
  ASSERT_EQ(a.vertices.size(), b.vertices.size()) << what;
  EXPECT_EQ(
      std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(MeshVertex)), 0)
      << what;
  EXPECT_EQ(a.indices, b.indices) << what;
  ASSERT_EQ(a.subMeshes.size(), b.subMeshes.size()) << what;
  for (size_t i = 0; i < a.subMeshes.size(); ++i) {
    EXPECT_EQ(a.subMeshes[i].firstIndex, b.subMeshes[i].firstIndex) << what;
    EXPECT_EQ(a.subMeshes[i].indexCount, b.subMeshes[i].indexCount) << what;
    EXPECT_EQ(a.subMeshes[i].materialName, b.subMeshes[i].materialName) << what;
  }
  EXPECT_EQ(a.bounds().min, b.bounds().min) << what;
  EXPECT_EQ(a.bounds().max, b.bounds().max) << what;
}

TEST(MeshCacheTest, EveryCommittedCacheIsThatOfItsObj) {
  const fs::path meshes = fs::path(ContentRoot()) / "Meshes";
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(meshes)) {
    if (entry.path().extension() != ".obj") continue;
    const std::string obj = entry.path().string();
    std::vector<uint8_t> objBytes, cacheBytes;
    ASSERT_TRUE(ReadWholeFile(obj, objBytes));
    ASSERT_TRUE(ReadWholeFile(MeshCachePath(obj), cacheBytes))
        << obj << " has no cache: run make_mesh_cache";
    const auto cached = DecodeMeshCache(cacheBytes, IdentifyMeshSource(objBytes));
    ASSERT_TRUE(cached) << MeshCachePath(obj) << " is stale: run make_mesh_cache";
    ExpectSameMesh(*cached, ImportObj(obj, obj), obj);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// Two triangles in two material groups.
Mesh SmallMesh() {
  Mesh m;
  for (int i = 0; i < 4; ++i) {
    MeshVertex v;
    v.position = {static_cast<float>(i), static_cast<float>(i % 2), 0.5f};
    m.vertices.push_back(v);
  }
  m.indices = {0, 1, 2, 1, 3, 2};
  m.subMeshes = {{0, 3, "Body"}, {3, 3, "Glass"}};
  m.MarkChanged();
  return m;
}

TEST(MeshCacheTest, RoundTripsAMesh) {
  const MeshSource source{1234, 0xfeed};
  const auto decoded = DecodeMeshCache(EncodeMeshCache(SmallMesh(), source), source);
  ASSERT_TRUE(decoded);
  ExpectSameMesh(*decoded, SmallMesh(), "small mesh");
}

struct DamageCase {
  const char* name;
  void (*damage)(std::vector<uint8_t>&, MeshSource&);
};

class DamagedCaches : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedCaches, AreNeverUsed) {
  MeshSource source{1234, 0xfeed};
  std::vector<uint8_t> bytes = EncodeMeshCache(SmallMesh(), source);
  GetParam().damage(bytes, source);
  EXPECT_FALSE(DecodeMeshCache(bytes, source));
}

// Byte offsets in the format: magic 0, source size 8, hash 16, counts 24/28/32, first submesh 36.
INSTANTIATE_TEST_SUITE_P(
    MeshCache, DamagedCaches,
    ::testing::Values(DamageCase{"ObjEdited", [](auto&, MeshSource& s) { s.hash ^= 1; }},
                      DamageCase{"ObjGrew", [](auto&, MeshSource& s) { s.size += 1; }},
                      DamageCase{"OtherFormat", [](auto& b, MeshSource&) { b[7] = '9'; }},
                      DamageCase{"Empty", [](auto& b, MeshSource&) { b.clear(); }},
                      DamageCase{"HugeVertexCount",
                                 [](auto& b, MeshSource&) { std::memset(b.data() + 24, 0xff, 4); }},
                      DamageCase{"HugeSubMeshCount",
                                 [](auto& b, MeshSource&) { std::memset(b.data() + 32, 0xff, 4); }},
                      DamageCase{"SubMeshPastTheIndices",
                                 [](auto& b, MeshSource&) { std::memset(b.data() + 40, 0x7f, 1); }},
                      DamageCase{"IndexPastTheVertices",
                                 [](auto& b, MeshSource&) { b[b.size() - 4] = 9; }},
                      DamageCase{"TrailingBytes", [](auto& b, MeshSource&) { b.push_back(0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshCacheTest, EveryCutShortCacheIsAMiss) {
  const MeshSource source{1234, 0xfeed};
  const std::vector<uint8_t> whole = EncodeMeshCache(SmallMesh(), source);
  for (size_t n = 0; n < whole.size(); ++n)
    ASSERT_FALSE(DecodeMeshCache(std::vector<uint8_t>(whole.begin(), whole.begin() + n), source))
        << "cut to " << n << " bytes";
}

TEST(MeshCacheTest, LoadingFallsBackToTheObjWhenTheCacheIsStale) {
  const fs::path root = fs::path(::testing::TempDir()) / "aerolune_mesh_cache";
  fs::remove_all(root);
  fs::create_directories(root / "Meshes");
  const fs::path obj = root / "Meshes" / "Tri.obj";
  std::ofstream(obj) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  // A cache of another mesh, made from other bytes.
  const std::vector<uint8_t> stale = EncodeMeshCache(SmallMesh(), MeshSource{3, 4});
  std::ofstream(MeshCachePath(obj.string()), std::ios::binary)
      .write(reinterpret_cast<const char*>(stale.data()),
             static_cast<std::streamsize>(stale.size()));
  RegisterRenderLoaders();
  Resources::SetRoot(root.string());
  aerolune::test::LogCapture log;
  const auto mesh = Resources::Load<Mesh>("Meshes/Tri");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->triangleCount(), 1u) << "the OBJ's own triangle";
  EXPECT_TRUE(log.Contains("content/Meshes/Tri.obj: its mesh cache is stale"));
  EXPECT_TRUE(log.Errors().empty());
  Resources::ClearCache();
  Resources::SetRoot("");
  fs::remove_all(root);
}

// A package of caches without their OBJs (the browser's) loads each mesh from its cache; a
// cache that is cut short or of another format fails as content does, naming the file.
TEST(MeshCacheTest, ACacheWithoutItsObjLoadsAndADamagedOneFailsNamingIt) {
  const fs::path root = fs::path(::testing::TempDir()) / "aerolune_mesh_cache_only";
  fs::remove_all(root);
  fs::create_directories(root / "Meshes");
  const std::vector<uint8_t> whole = EncodeMeshCache(SmallMesh(), MeshSource{3, 4});
  std::vector<uint8_t> cut(whole.begin(), whole.end() - 5);
  std::vector<uint8_t> other = whole;
  other[7] = '9';  // another format version
  for (const auto& [name, bytes] : {std::pair{"Whole", whole}, {"Cut", cut}, {"Other", other}})
    std::ofstream(root / "Meshes" / (std::string(name) + ".meshbin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  RegisterRenderLoaders();
  Resources::SetRoot(root.string());
  const auto mesh = Resources::Load<Mesh>("Meshes/Whole");
  ASSERT_NE(mesh, nullptr);
  ExpectSameMesh(*mesh, SmallMesh(), "Whole.meshbin");
  for (const char* name : {"Cut", "Other"}) {
    try {
      Resources::Load<Mesh>(std::string("Meshes/") + name);
      ADD_FAILURE() << name << ".meshbin loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("content/Meshes/") + name + ".meshbin"),
                std::string::npos)
          << e.what();
    }
  }
  Resources::ClearCache();
  Resources::SetRoot("");
  fs::remove_all(root);
}

// A folder of models, each beside its cache, holds each model once.
TEST(MeshCacheTest, AModelAndItsCacheAreOneAsset) {
  RegisterRenderLoaders();
  size_t models = 0;
  const fs::path folder = fs::path(Resources::Root()) / "Meshes" / "Game";
  for (const auto& entry : fs::directory_iterator(folder))
    models += entry.path().extension() == ".obj";
  ASSERT_GT(models, 0u);
  EXPECT_EQ(Resources::LoadAll<Mesh>("Meshes/Game").size(), models);
  Resources::ClearCache();
}

}  // namespace
}  // namespace engine
