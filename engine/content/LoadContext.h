// State of loading one content file: its name for error messages and the
// object references that are resolved once the whole tree exists.
// Relies on GameObject for the targets of references.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }

  // `assign` receives the object the path names and returns false when that
  // object lacks what the field needs. `fieldPath` is where the reference sits.
  void DeferRef(std::string targetPath, std::string fieldPath, std::string expected,
                std::function<bool(GameObject&, const std::string& componentType)> assign);
  // Resolves every deferred reference through `find`, which maps a path to an
  // object of the document; throws ContentError for the first that fails.
  void ResolveRefs(const std::function<GameObject*(const std::string&)>& find);

  // The field path of the value being read, used by readers that defer work.
  std::string currentPath;
  // Set while a template is only checked: the assets it names are looked up, not loaded,
  // and their fields stay empty.
  bool checkOnly = false;

 private:
  struct Pending {
    std::string target, field, expected;
    std::function<bool(GameObject&, const std::string&)> assign;
  };
  std::string file_;
  std::vector<Pending> pending_;
};

}  // namespace engine
