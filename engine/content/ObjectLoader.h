// Builds game objects from content JSON: name, tag, layer, active, transform,
// components with their fields, children and nested templates ("prefab").
// Relies on the type registry's field lists and LoadContext for references.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

struct SceneFile {
  std::vector<GameObject*> roots;
  nlohmann::json renderSettings;  // for the renderer; null when absent
};

// Parses a content file; malformed JSON is a ContentError naming the file.
nlohmann::json ParseContentFile(const std::string& file, const std::string& fileName);
// The same for text already read.
nlohmann::json ParseContentText(std::string_view text, const std::string& fileName);

// Builds the objects of `objects` (an array) under `parent`, out of the world,
// and resolves references among them. `path` is the array's place in the file.
std::vector<GameObject*> BuildObjects(Scene& scene, const nlohmann::json& objects,
                                      const std::string& fileName, const std::string& path,
                                      Transform* parent = nullptr);

// Builds a template file's one object at the top of the file.
GameObject& BuildTemplate(Scene& scene, const nlohmann::json& object, const std::string& fileName);
// Builds it only to find what is wrong with it, throwing the ContentError a build would, and
// throws the objects away: the assets it names are looked up but not loaded. Templates nested
// in it are loaded as BuildTemplate would load them.
void CheckTemplate(const nlohmann::json& object, const std::string& fileName);

// Loads "Scenes/<name>" into a live scene. With `spawn` every root enters the
// world at once; without it the caller spawns the roots when it is ready.
SceneFile LoadScene(Scene& scene, const std::string& resourcePath, bool spawn = true);

}  // namespace engine
