// Checks the binary mesh cache: the committed caches are those of their OBJ files,
// a stale or damaged cache is never used (and never crashes), and loading falls
// back to the OBJ, read once, whatever stands where the cache should be. Relies on
// GoogleTest, the real content, a temporary content root and inotify to count opens.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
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

// The body checksum made right again after a change, so a damage case reaches the checks
// behind it, as a cache written by a faulty encoder would.
void Reseal(std::vector<uint8_t>& b) {
  const uint64_t sum = HashMeshBytes(b.data() + kMeshCacheBodyAt, b.size() - kMeshCacheBodyAt);
  std::memcpy(b.data() + kMeshCacheChecksumAt, &sum, sizeof sum);
}

struct DamageCase {
  const char* name;
  void (*damage)(std::vector<uint8_t>&, MeshSource&);
  bool reseal;
  const char* why;  // the start of the reason the decoder gives
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class DamagedCaches : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedCaches, AreNeverUsedAndSayWhy) {
  MeshSource source{1234, 0xfeed};
  std::vector<uint8_t> bytes = EncodeMeshCache(SmallMesh(), source);
  GetParam().damage(bytes, source);
  if (GetParam().reseal) Reseal(bytes);
  std::string why;
  EXPECT_FALSE(DecodeMeshCache(bytes, source, &why));
  EXPECT_EQ(why.rfind(GetParam().why, 0), 0u) << why;
}

// Byte offsets in the format: magic 0, source size 8, hash 16, body checksum 24, counts
// 32/36/40, first submesh 44 (first index, count, name length, name "Body"), second at 60,
// vertices from 77 (48 bytes each), the six indices in the last 24 bytes.
constexpr size_t kVertices = 77;
constexpr size_t kIndices = kVertices + 4 * sizeof(MeshVertex);

void PutFloat(std::vector<uint8_t>& b, size_t at, float f) {
  std::memcpy(b.data() + at, &f, sizeof f);
}

INSTANTIATE_TEST_SUITE_P(
    MeshCache, DamagedCaches,
    ::testing::Values(
        DamageCase{"ObjEdited", [](auto&, MeshSource& s) { s.hash ^= 1; }, false, "is stale"},
        DamageCase{"ObjGrew", [](auto&, MeshSource& s) { s.size += 1; }, false, "is stale"},
        DamageCase{"OtherFormat", [](auto& b, MeshSource&) { b[7] = '9'; }, false,
                   "is of another format"},
        DamageCase{"NotACache", [](auto& b, MeshSource&) { b[0] = 'X'; }, false,
                   "is not a mesh cache"},
        DamageCase{"Empty", [](auto& b, MeshSource&) { b.clear(); }, false, "is not a mesh cache"},
        // Damage inside the body with the header kept: what drew a ring as stray triangles.
        DamageCase{"VertexByteChanged", [](auto& b, MeshSource&) { b[kVertices + 5] ^= 0x10; },
                   false, "is damaged"},
        DamageCase{"VertexMadeNaN",
                   [](auto& b, MeshSource&) { PutFloat(b, kVertices, std::nanf("")); }, false,
                   "is damaged"},
        DamageCase{"TwoSignsFlipped",
                   [](auto& b, MeshSource&) {
                     b[kVertices + 3] ^= 0x80;
                     b[kVertices + 48 + 3] ^= 0x80;
                   },
                   false, "is damaged"},
        DamageCase{"IndicesShuffled",
                   [](auto& b, MeshSource&) {
                     std::swap_ranges(b.begin() + kIndices, b.begin() + kIndices + 4,
                                      b.begin() + kIndices + 12);
                   },
                   false, "is damaged"},
        DamageCase{"MaterialNameChanged", [](auto& b, MeshSource&) { b[56] = 'X'; }, false,
                   "is damaged"},
        DamageCase{"TrailingBytes", [](auto& b, MeshSource&) { b.push_back(0); }, false,
                   "is damaged"},
        // Resealed: the checks behind the checksum still hold on their own.
        DamageCase{"NoTriangles", [](auto& b, MeshSource& s) { b = EncodeMeshCache(Mesh{}, s); },
                   true, "holds no triangles"},
        DamageCase{"HugeVertexCount",
                   [](auto& b, MeshSource&) { std::memset(b.data() + 32, 0xff, 4); }, true,
                   "has counts larger"},
        DamageCase{"HugeSubMeshCount",
                   [](auto& b, MeshSource&) { std::memset(b.data() + 40, 0xff, 4); }, true,
                   "has counts larger"},
        DamageCase{"SubMeshPastTheIndices",
                   [](auto& b, MeshSource&) { std::memset(b.data() + 48, 0x7f, 1); }, true,
                   "has a submesh outside"},
        DamageCase{"IndexPastTheVertices", [](auto& b, MeshSource&) { b[b.size() - 4] = 9; }, true,
                   "has an index past"},
        DamageCase{"ResealedNaN",
                   [](auto& b, MeshSource&) { PutFloat(b, kVertices + 4, std::nanf("")); }, true,
                   "holds a vertex value"},
        DamageCase{"ResealedInfinity",
                   [](auto& b, MeshSource&) { PutFloat(b, kIndices - 4, INFINITY); }, true,
                   "holds a vertex value"},
        DamageCase{"ResealedTrailingBytes", [](auto& b, MeshSource&) { b.push_back(0); }, true,
                   "has bytes after"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshCacheTest, EveryCutShortCacheIsAMiss) {
  const MeshSource source{1234, 0xfeed};
  const std::vector<uint8_t> whole = EncodeMeshCache(SmallMesh(), source);
  for (size_t n = 0; n < whole.size(); ++n)
    ASSERT_FALSE(DecodeMeshCache(std::vector<uint8_t>(whole.begin(), whole.begin() + n), source))
        << "cut to " << n << " bytes";
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> BytesOf(const fs::path& file) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadWholeFile(file.string(), bytes)) << file;
  return bytes;
}

// Counts the opens of one file through inotify, so a test can tell how often it was read.
// Closes are watched too: inotify folds an event into an identical one still unread.
class OpenCounter {
 public:
  explicit OpenCounter(const fs::path& file) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0 && inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_CLOSE_NOWRITE) < 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~OpenCounter() {
    if (fd_ >= 0) close(fd_);
  }
  bool works() const { return fd_ >= 0; }
  int Opens() {
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        opens_ += (event->mask & IN_OPEN) ? 1 : 0;
        at += sizeof(inotify_event) + event->len;
      }
    return opens_;
  }

 private:
  int fd_;
  int opens_ = 0;
};

struct CacheCase {
  const char* name;
  // Puts the cache (or whatever stands in its place) beside the OBJ.
  void (*make)(const fs::path& obj, const fs::path& cache);
  size_t triangles;  // 1 for the OBJ's own triangle, 2 when the cache's mesh was used
  const char* line;  // the information line, or nullptr for none
};

void PrintTo(const CacheCase& c, std::ostream* os) {
  *os << c.name;
}

class MeshCacheLoading : public ::testing::TestWithParam<CacheCase> {
 protected:
  void SetUp() override {
    root = fs::path(::testing::TempDir()) / ("aerolune_mesh_cache_" + std::string(GetParam().name));
    fs::remove_all(root);
    fs::create_directories(root / "Meshes");
    obj = root / "Meshes" / "Tri.obj";
    std::ofstream(obj) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    RegisterRenderLoaders();
    Resources::SetRoot(root.string());
  }
  void TearDown() override {
    Resources::ClearCache();
    Resources::SetRoot("");
    fs::remove_all(root);
  }
  fs::path root, obj;
};

// Whatever stands where the cache should be, the OBJ is read once, the load never blocks,
// and a cache that is there but unusable is one line.
TEST_P(MeshCacheLoading, UsesAGoodCacheAndOtherwiseReadsTheObjOnce) {
  const CacheCase& c = GetParam();
  c.make(obj, MeshCachePath(obj.string()));
  OpenCounter counter(obj);
  aerolune::test::LogCapture log;
  const auto mesh = Resources::Load<Mesh>("Meshes/Tri");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->triangleCount(), c.triangles);
  if (c.line) {
    EXPECT_TRUE(log.Contains(std::string("content/Meshes/Tri.obj: its mesh cache ") + c.line))
        << (log.sink().Lines().empty() ? "no line" : log.sink().Lines().back().text);
    EXPECT_EQ(log.sink().Lines().size(), 1u);
  } else {
    EXPECT_TRUE(log.sink().Lines().empty()) << log.sink().Lines().front().text;
  }
  EXPECT_TRUE(log.Errors().empty());
  if (counter.works()) {
    EXPECT_EQ(counter.Opens(), 1) << "times the OBJ was opened";
  }
}

INSTANTIATE_TEST_SUITE_P(
    MeshCache, MeshCacheLoading,
    ::testing::Values(
        // Another mesh, made with this OBJ's identity: drawn from the cache.
        CacheCase{"Good",
                  [](const fs::path& obj, const fs::path& cache) {
                    WriteBytes(cache,
                               EncodeMeshCache(SmallMesh(), IdentifyMeshSource(BytesOf(obj))));
                  },
                  2, nullptr},
        CacheCase{"Missing", [](const fs::path&, const fs::path&) {}, 1, nullptr},
        // A cache of another mesh, made from other bytes.
        CacheCase{"Stale",
                  [](const fs::path&, const fs::path& cache) {
                    WriteBytes(cache, EncodeMeshCache(SmallMesh(), MeshSource{3, 4}));
                  },
                  1, "is stale"},
        CacheCase{"DamagedBody",
                  [](const fs::path& obj, const fs::path& cache) {
                    auto bytes = EncodeMeshCache(SmallMesh(), IdentifyMeshSource(BytesOf(obj)));
                    bytes[kVertices + 1] ^= 0x01;
                    WriteBytes(cache, bytes);
                  },
                  1, "is damaged"},
        CacheCase{"Folder",
                  [](const fs::path&, const fs::path& cache) { fs::create_directory(cache); }, 1,
                  "is not a regular file"},
        // Opened for reading as before, a pipe waits for a writer that never comes.
        CacheCase{"Pipe",
                  [](const fs::path&, const fs::path& cache) {
                    ASSERT_EQ(mkfifo(cache.c_str(), 0600), 0);
                  },
                  1, "is not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshCacheTest, AnObjThatIsNotAFileIsAContentErrorNamingIt) {
  const fs::path root = fs::path(::testing::TempDir()) / "aerolune_mesh_not_a_file";
  fs::remove_all(root);
  fs::create_directories(root / "Meshes" / "Tri.obj");
  try {
    LoadObjWithCache((root / "Meshes" / "Tri.obj").string(), "content/Meshes/Tri.obj");
    ADD_FAILURE() << "loaded a folder";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "content/Meshes/Tri.obj");
    EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
  }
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
