// Templates loaded from content JSON, and the content module's loaders.
// Relies on ObjectLoader and Resources.
#include "engine/content/Prefab.h"

#include "engine/content/Fields.h"

#include "engine/content/ContentError.h"
#include "engine/content/ObjectLoader.h"

namespace engine {

Prefab::Prefab(std::unique_ptr<Scene> scene, GameObject& root, std::string path)
    : scene_(std::move(scene)), root_(root), path_(std::move(path)) {}

std::shared_ptr<Prefab> Prefab::Load(const LoadRequest& request) {
  const nlohmann::json doc = ParseContentFile(request.file, request.fileName);
  auto scene = std::make_unique<Scene>(Scene::Kind::Template);
  GameObject& root = BuildTemplate(*scene, doc, request.fileName);
  return std::make_shared<Prefab>(std::move(scene), root, request.path);
}

void RegisterContentLoaders() {
  RegisterBuiltinFields();
  Resources::RegisterLoader<Prefab>({".json"}, &Prefab::Load);
}

}  // namespace engine
