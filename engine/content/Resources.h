// The asset store: loads an asset by resource path under content/ once and
// shares it; LoadAll reads every asset of a type in a folder.
// Relies on per-type loaders registered by the modules that own the types.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

struct LoadRequest {
  std::string path;      // resource path, such as "Prefabs/Game/Ring"
  std::string file;      // the file on disk
  std::string fileName;  // the file as messages show it, such as "content/Prefabs/Game/Ring.json"
};

// One of the engine's documented singletons: assets are shared process-wide.
class Resources {
 public:
  template <typename T>
  using Loader = std::function<std::shared_ptr<T>(const LoadRequest&)>;

  template <typename T>
  static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
    Register(typeid(T), std::move(extensions),
             [loader](const LoadRequest& r) -> std::shared_ptr<void> { return loader(r); });
  }

  // Missing assets read as null with an error logged; malformed ones throw ContentError.
  template <typename T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), path, true));
  }
  // Like Load, without the error line: for callers that have a fallback.
  template <typename T>
  static std::shared_ptr<T> TryLoad(const std::string& path) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), path, false));
  }
  // Whether Load would find an asset of the type there (loaded, added, or a file its
  // loader reads), without loading it.
  template <typename T>
  static bool Exists(const std::string& path) {
    return ExistsErased(typeid(T), path);
  }
  // Every asset of the type directly in the folder, in file-name order.
  template <typename T>
  static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (const std::string& p : ListFolder(typeid(T), folder))
      if (auto a = Load<T>(p)) out.push_back(std::move(a));
    return out;
  }
  // Adds an asset made at run time under a path (render textures, generated meshes).
  template <typename T>
  static void Add(const std::string& path, std::shared_ptr<T> asset) {
    Store(typeid(T), path, std::move(asset));
  }

  static void SetRoot(const std::string& contentRoot);
  static const std::string& Root();
  static void ClearCache();

 private:
  using ErasedLoader = std::function<std::shared_ptr<void>(const LoadRequest&)>;
  static void Register(std::type_index type, std::vector<std::string> extensions,
                       ErasedLoader loader);
  static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path,
                                          bool logMissing);
  static bool ExistsErased(std::type_index type, const std::string& path);
  static std::vector<std::string> ListFolder(std::type_index type, const std::string& folder);
  static void Store(std::type_index type, const std::string& path, std::shared_ptr<void> asset);
};

}  // namespace engine
