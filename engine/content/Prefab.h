// A template: an object tree loaded from content JSON into a template scene,
// where it never runs, ready to be cloned by Instantiate. Loading one parses and
// checks its file; the tree, and the assets it holds, are built when first asked for.
// Relies on ObjectLoader to check and build the tree and Scene to hold it.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Scene.h"

namespace engine {

class Prefab {
 public:
  // A template already built.
  Prefab(std::unique_ptr<Scene> scene, GameObject& root, std::string path);
  // A template parsed from `fileName` and checked, built on the first root().
  Prefab(nlohmann::json doc, std::string fileName, std::string path);

  // The template's root object; the first call builds the tree, which throws the
  // ContentError of an asset that turns out malformed when it is loaded.
  GameObject& root() const;
  const std::string& path() const { return path_; }
  // Whether the tree has been built.
  bool built() const { return static_cast<bool>(scene_); }

  // The loader registered for "Prefabs/..." and other template paths (.json): every error of
  // the template itself (JSON, keys, types, fields, values, references, named assets that do
  // not exist) is thrown here, before anything is built.
  static std::shared_ptr<Prefab> Load(const LoadRequest& request);

 private:
  // Built on demand by the const root(): building does not change what the template is.
  mutable std::unique_ptr<Scene> scene_;
  mutable Ref<GameObject> root_;
  mutable nlohmann::json doc_;
  std::string fileName_;
  std::string path_;
};

// Installs the loaders of the content module's own asset types.
void RegisterContentLoaders();

}  // namespace engine
