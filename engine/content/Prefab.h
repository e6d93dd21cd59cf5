// A template: an object tree loaded from content JSON into a template scene,
// where it never runs, ready to be cloned by Instantiate.
// Relies on ObjectLoader to build the tree and Scene to hold it.
#pragma once

#include <memory>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Scene.h"

namespace engine {

class Prefab {
 public:
  Prefab(std::unique_ptr<Scene> scene, GameObject& root, std::string path);
  GameObject& root() const { return *root_; }
  const std::string& path() const { return path_; }

  // The loader registered for "Prefabs/..." and other template paths (.json).
  static std::shared_ptr<Prefab> Load(const LoadRequest& request);

 private:
  std::unique_ptr<Scene> scene_;
  Ref<GameObject> root_;
  std::string path_;
};

// Installs the loaders of the content module's own asset types.
void RegisterContentLoaders();

}  // namespace engine
