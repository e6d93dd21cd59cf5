// Writes the binary cache beside every OBJ under content/Meshes, so the game loads
// its models with one read. Re-run after changing a model:
//   build/dev/tools/make_mesh_cache/make_mesh_cache [CONTENT_DIR]
// Relies on the engine's OBJ import and mesh cache encoding; deterministic output.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/platform/Paths.h"
#include "engine/render/MeshCache.h"
#include "engine/render/ObjImporter.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const fs::path content = argc > 1 ? fs::path(argv[1]) : fs::path(engine::ContentRoot());
  std::vector<fs::path> objs;
  for (const auto& entry : fs::recursive_directory_iterator(content / "Meshes"))
    if (entry.is_regular_file() && entry.path().extension() == ".obj") objs.push_back(entry.path());
  std::sort(objs.begin(), objs.end());
  for (const fs::path& obj : objs) {
    const std::string name = "content/" + fs::relative(obj, content).generic_string();
    std::vector<uint8_t> bytes;
    if (!engine::ReadWholeFile(obj.string(), bytes)) {
      std::fprintf(stderr, "%s: cannot read\n", name.c_str());
      return 1;
    }
    try {
      const engine::Mesh mesh = engine::ImportObj(obj.string(), name);
      const std::vector<uint8_t> cache =
          engine::EncodeMeshCache(mesh, engine::IdentifyMeshSource(bytes));
      std::ofstream out(engine::MeshCachePath(obj.string()), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(cache.data()),
                static_cast<std::streamsize>(cache.size()));
      if (!out) {
        std::fprintf(stderr, "%s: cannot write its cache\n", name.c_str());
        return 1;
      }
    } catch (const engine::ContentError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
  std::printf("%zu mesh caches written under %s\n", objs.size(), (content / "Meshes").c_str());
  return 0;
}
