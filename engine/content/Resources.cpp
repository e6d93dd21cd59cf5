// The asset store: file lookup by resource path, caching and folder listing.
// Relies on std::filesystem and the engine log.
#include "engine/content/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// The loader's result is held as shared_ptr<void>. Load<T> may cast it back because loaders and
// assets are both filed under typeid(T).
struct LoaderEntry {
  // The order matters: FindFile tries the extensions from first to last.
  std::vector<std::string> extensions;
  std::function<std::shared_ptr<void>(const LoadRequest&)> load;
};

struct Store {
  std::string root;
  std::unordered_map<std::type_index, LoaderEntry> loaders;
  // The type is part of the key, so assets of two types can share one resource path.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
};

// Created on first use, so a loader can be registered even while other files' static objects are
// being initialised.
Store& State() {
  static Store s;
  return s;
}
}  // namespace

// Cached assets may come from the old root, so they are dropped; the loaders stay registered.
// Assets that callers still hold live on through their shared_ptr.
void Resources::SetRoot(const std::string& contentRoot) {
  State().root = contentRoot;
  State().cache.clear();
}

const std::string& Resources::Root() {
  if (State().root.empty()) State().root = ContentRoot();
  return State().root;
}

// This also drops assets put in with Add, which have to be added again unless a file can supply
// them.
void Resources::ClearCache() {
  State().cache.clear();
}

// Registering a type again replaces its loader, but assets already cached stay.
void Resources::Register(std::type_index type, std::vector<std::string> extensions,
                         ErasedLoader loader) {
  State().loaders[type] = {std::move(extensions), std::move(loader)};
}

void Resources::Store(std::type_index type, const std::string& path, std::shared_ptr<void> asset) {
  State().cache[{type, path}] = std::move(asset);
}

namespace {

// Resource paths name files under the content root; nothing may climb out of it.
bool ValidPath(const std::string& path) {
  // Two dots are refused anywhere, even inside a name such as "a..b".
  return path.find("..") == std::string::npos && (path.empty() || path.front() != '/');
}

// The first file the loader reads for `path`, or nothing.
std::optional<LoadRequest> FindFile(const LoaderEntry& loader, const std::string& path) {
  for (const std::string& ext : loader.extensions) {
    const fs::path file = fs::path(Resources::Root()) / (path + ext);
    // With an error code, a file that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    if (fs::is_regular_file(file, ec))
      return LoadRequest{path, file.string(), "content/" + path + ext};
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path,
                                            bool logMissing) {
  auto& s = State();
  // The cache is asked first, so an asset put in with Add needs neither a loader nor a file.
  if (auto it = s.cache.find({type, path}); it != s.cache.end()) return it->second;
  auto loader = s.loaders.find(type);
  if (loader == s.loaders.end()) {
    Log::Errorf("No loader for the asset type of '{}'", path);
    return nullptr;
  }
  if (!ValidPath(path)) {
    Log::Errorf("Invalid resource path '{}'", path);
    return nullptr;
  }
  if (const auto req = FindFile(loader->second, path)) {
    // The loader may come back here for other assets, as Prefab::Load does for nested templates.
    // If it throws, nothing is cached and the next call tries again.
    auto asset = loader->second.load(*req);
    if (asset) s.cache[{type, path}] = asset;
    return asset;
  }
  if (logMissing) Log::Errorf("Resource not found: {}", path);
  return nullptr;
}

// Follows the lookup order of LoadErased without logging. True does not promise a good load, since
// the file's content is not read.
bool Resources::ExistsErased(std::type_index type, const std::string& path) {
  auto& s = State();
  if (s.cache.count({type, path})) return true;
  auto loader = s.loaders.find(type);
  return loader != s.loaders.end() && ValidPath(path) && FindFile(loader->second, path);
}

// Lists files on disk only, so assets known just through Add do not appear. An unknown type or a
// missing folder gives an empty list.
std::vector<std::string> Resources::ListFolder(std::type_index type, const std::string& folder) {
  std::vector<std::string> out;
  auto loader = State().loaders.find(type);
  if (loader == State().loaders.end()) return out;
  const fs::path dir = fs::path(Root()) / folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    for (const std::string& ext : loader->second.extensions) {
      // "Ring.json" in "Prefabs/Game" becomes "Prefabs/Game/Ring". The size test skips a file
      // named only ".json", which would leave an empty name.
      if (name.size() > ext.size() &&
          name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
        out.push_back(folder + "/" + name.substr(0, name.size() - ext.size()));
        break;
      }
    }
  }
  // One asset may lie in two forms (an OBJ and its cache): it is listed once.
  std::sort(out.begin(), out.end());
  // unique removes only neighbouring duplicates, so it relies on the sort before it.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace engine
