// Templates loaded from content JSON, and the content module's loaders.
// Relies on ObjectLoader and Resources.
#include "engine/content/Prefab.h"

#include "engine/content/Fields.h"

#include "engine/content/ContentError.h"
#include "engine/content/ObjectLoader.h"

namespace engine {

Prefab::Prefab(std::unique_ptr<Scene> scene, GameObject& root, std::string path)
    : scene_(std::move(scene)), root_(root), path_(std::move(path)) {}

Prefab::Prefab(nlohmann::json doc, std::string fileName, std::string path)
    : doc_(std::move(doc)), fileName_(std::move(fileName)), path_(std::move(path)) {}

GameObject& Prefab::root() const {
  if (!scene_) {
    auto scene = std::make_unique<Scene>(Scene::Kind::Template);
    root_ = Ref<GameObject>(BuildTemplate(*scene, doc_, fileName_));
    scene_ = std::move(scene);
    doc_ = nullptr;  // parsed once; the tree is the template from here on
  }
  return *root_;
}

std::shared_ptr<Prefab> Prefab::Load(const LoadRequest& request) {
  nlohmann::json doc = ParseContentFile(request.file, request.fileName);
  CheckTemplate(doc, request.fileName);
  return std::make_shared<Prefab>(std::move(doc), request.fileName, request.path);
}

void RegisterContentLoaders() {
  RegisterBuiltinFields();
  Resources::RegisterLoader<Prefab>({".json"}, &Prefab::Load);
}

}  // namespace engine
