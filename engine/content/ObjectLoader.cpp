// Builds game objects from content JSON and loads scene files.
// Relies on the type registry, ValueIO, Prefab for nested templates and Resources.
#include "engine/content/ObjectLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/ContentError.h"
#include "engine/content/Fields.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Prefab.h"
#include "engine/content/ValueIO.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Builds the field paths shown in errors: "objects[0]" and "transform" give
// "objects[0].transform", while a step starting with '[' is appended without a dot. An empty base,
// the top of a template file, adds no leading dot.
std::string Join(const std::string& base, const std::string& step) {
  if (base.empty()) return step;
  return step.front() == '[' ? base + step : base + "." + step;
}

// Reads a value that does not go through a field list. A FieldError knows nothing of the file, so
// it is rethrown as a ContentError carrying the file and the path from there. Unlike ReadListed,
// it leaves ctx.currentPath alone.
template <typename T>
T Read(const nlohmann::json& j, const std::string& file, const std::string& path,
       LoadContext& ctx) {
  T v{};
  try {
    ReadValue(j, v, ctx);
  } catch (const FieldError& e) {
    throw ContentError(file, FieldError::Within(e, path).path, e.message);
  }
  return v;
}

// Reads one built-in field from its list; the loader handles the keys that
// are not fields (type, prefab, components, children) itself.
bool ReadListed(const std::vector<FieldInfo>& fields, void* owner, const std::string& key,
                const nlohmann::json& value, const std::string& file, const std::string& path,
                LoadContext& ctx) {
  // False means only that no field has this name, so the caller can try its next source of keys; a
  // bad value throws instead.
  for (const FieldInfo& field : fields) {
    if (field.name != key) continue;
    // Must be set before load runs, since readers that defer a reference take its place in the
    // file from here.
    ctx.currentPath = path;
    try {
      field.load(owner, value, ctx);
    } catch (const FieldError& e) {
      throw ContentError(file, FieldError::Within(e, path).path, e.message);
    }
    return true;
  }
  return false;
}

void ReadTransform(const nlohmann::json& j, Transform& t, const std::string& file,
                   const std::string& path, LoadContext& ctx) {
  if (!j.is_object()) throw ContentError(file, path, "expected object");
  const std::vector<FieldInfo>& fields = TypeRegistry::Ensure<Transform>().fields;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string p = Join(path, it.key());
    // Fields casts the void* owner back to Component* before going down to the real type, so the
    // pointer has to be a Component* when it loses its type.
    if (!ReadListed(fields, static_cast<Component*>(&t), it.key(), it.value(), file, p, ctx))
      throw ContentError(file, p, "unknown field");
  }
}

// Adds a new component for the entry and then fills its fields. An entry never edits a component
// that a nested template brought along.
void ReadComponent(const nlohmann::json& j, GameObject& go, const std::string& file,
                   const std::string& path, LoadContext& ctx) {
  if (!j.is_object()) throw ContentError(file, path, "expected object");
  auto typeIt = j.find("type");
  if (typeIt == j.end() || !typeIt->is_string())
    throw ContentError(file, Join(path, "type"), "expected component type name");
  const std::string typeName = typeIt->get<std::string>();
  const TypeInfo* type = TypeRegistry::FindByName(typeName);
  // Transform is refused here because the object's own "transform" key sets it. A type without a
  // create function cannot be made from content.
  if (!type || !type->create || typeName == "Transform")
    throw ContentError(file, Join(path, "type"), "unknown component type '" + typeName + "'");
  Component& c = go.AddComponent(*type);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string p = Join(path, it.key());
    if (it.key() == "type") continue;
    // The value is still read, so an error in it is reported like that of any other field, and the
    // result is then dropped.
    if (it.key() == "enabled" && !dynamic_cast<Behaviour*>(&c)) {
      // Content may switch any component; only a behaviour can be switched off.
      Read<bool>(it.value(), file, p, ctx);
      continue;
    }
    // The behaviour fields are tried before the type's own list, so a type's field with the same
    // name as one of them is not reached.
    if (ReadListed(TypeRegistry::BehaviourFields(), static_cast<Component*>(&c), it.key(),
                   it.value(), file, p, ctx))
      continue;
    const FieldInfo* field = type->FindField(it.key());
    if (!field) throw ContentError(file, p, "unknown field of " + typeName);
    ctx.currentPath = p;
    try {
      field->load(static_cast<void*>(&c), it.value(), ctx);
    } catch (const FieldError& e) {
      throw ContentError(file, FieldError::Within(e, p).path, e.message);
    }
  }
}

// Declared ahead because BuildObject and BuildChildren call each other for nested children.
GameObject& BuildObject(Scene& scene, const nlohmann::json& j, Transform* parent,
                        const std::string& file, const std::string& path, LoadContext& ctx);

// Each child's path extends that of the array: the third entry of "objects[0].children" reports
// its errors under "objects[0].children[2]".
void BuildChildren(Scene& scene, const nlohmann::json& j, Transform& parent,
                   const std::string& file, const std::string& path, LoadContext& ctx) {
  if (!j.is_array()) throw ContentError(file, path, "expected array");
  for (size_t i = 0; i < j.size(); ++i)
    BuildObject(scene, j[i], &parent, file, path + "[" + std::to_string(i) + "]", ctx);
}

// Makes the object first, as a clone of a template or as an empty one, and then applies the
// remaining keys on top, so values given beside "prefab" override those of the template.
// References met on the way are only queued in ctx; BuildDocument resolves them.
GameObject& BuildObject(Scene& scene, const nlohmann::json& j, Transform* parent,
                        const std::string& file, const std::string& path, LoadContext& ctx) {
  if (!j.is_object()) throw ContentError(file, path, "expected object");
  GameObject* go = nullptr;
  if (auto p = j.find("prefab"); p != j.end()) {
    if (!p->is_string()) throw ContentError(file, Join(path, "prefab"), "expected resource path");
    // TryLoad keeps the log quiet, because the ContentError thrown below already reports the
    // missing template with its place in the file.
    auto prefab = Resources::TryLoad<Prefab>(p->get<std::string>());
    if (!prefab)
      throw ContentError(file, Join(path, "prefab"),
                         "template not found: " + p->get<std::string>());
    // The template's own references were resolved when its document was built, so ctx collects
    // only those written in this document.
    go = &scene.CloneDetached(prefab->root(), parent);
  } else {
    // The name is needed before the object exists. The loop below meets the "name" key again, as
    // one of the object fields.
    std::string name = "GameObject";
    if (auto n = j.find("name"); n != j.end())
      name = Read<std::string>(*n, file, Join(path, "name"), ctx);
    go = &scene.CreateDetached(std::move(name), parent);
  }
  // nlohmann::json keeps object keys sorted, so the order in the file does not matter: "children"
  // is built before "components", and "transform" is read after both.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const std::string p = Join(path, key);
    if (key == "prefab") continue;
    if (ReadListed(TypeRegistry::ObjectFields(), go, key, it.value(), file, p, ctx)) continue;
    if (key == "transform")
      ReadTransform(it.value(), go->transform(), file, p, ctx);
    else if (key == "components") {
      if (!it.value().is_array()) throw ContentError(file, p, "expected array");
      // Components of a nested template come first, so indices count from there.
      for (size_t i = 0; i < it.value().size(); ++i)
        ReadComponent(it.value()[i], *go, file, p + "[" + std::to_string(i) + "]", ctx);
    } else if (key == "children")
      BuildChildren(scene, it.value(), go->transform(), file, p, ctx);
    else
      throw ContentError(file, p, "unknown key");
  }
  return *go;
}

}  // namespace

// `file` is opened on disk, while `fileName` appears only in errors. The empty field path means
// that the error concerns the whole file.
nlohmann::json ParseContentFile(const std::string& file, const std::string& fileName) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(fileName, "", "cannot be read");
  std::stringstream ss;
  // An empty file leaves ss empty, and the parser then rejects the empty text as invalid JSON.
  ss << in.rdbuf();
  return ParseContentText(ss.str(), fileName);
}

nlohmann::json ParseContentText(std::string_view text, const std::string& fileName) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Not only syntax: a number too large for a double is an out_of_range error.
    throw ContentError(fileName, "", std::string("invalid JSON: ") + e.what());
  }
}

namespace {
// Builds each (object, place in file) as a root of one document and resolves
// the references among them. Paths start at a root of the document: "Ring",
// "Ring/Middle", "Ring/Middle:SphereCollider".
std::vector<GameObject*> BuildDocument(
    Scene& scene, const std::vector<std::pair<const nlohmann::json*, std::string>>& items,
    const std::string& fileName, Transform* parent, bool checkOnly = false) {
  // Each document has its own context, so its references can reach only the roots built in this
  // call.
  LoadContext ctx(fileName);
  ctx.checkOnly = checkOnly;
  std::vector<GameObject*> roots;
  // Every root is built before any reference is resolved, so objects[0] may refer to something
  // inside objects[3].
  for (const auto& [json, path] : items)
    roots.push_back(&BuildObject(scene, *json, parent, fileName, path, ctx));
  // For "Ring/Middle" slash is 4, so the root "Ring" is searched for "Middle"; a plain "Ring"
  // returns the root itself. ResolveRefs has already cut off any ":Component" part.
  ctx.ResolveRefs([&](const std::string& refPath) -> GameObject* {
    const size_t slash = refPath.find('/');
    const std::string rootName = refPath.substr(0, slash);
    // Roots may share a name: a plain name takes the first, while a longer path goes on to the
    // next such root when Find fails. A null result becomes a ContentError in ResolveRefs.
    for (GameObject* r : roots) {
      if (r->name() != rootName) continue;
      if (slash == std::string::npos) return r;
      if (Transform* t = r->transform().Find(refPath.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  });
  return roots;
}
}  // namespace

std::vector<GameObject*> BuildObjects(Scene& scene, const nlohmann::json& objects,
                                      const std::string& fileName, const std::string& path,
                                      Transform* parent) {
  if (!objects.is_array()) throw ContentError(fileName, path, "expected array");
  // The items point into `objects` rather than copy it, so the array must stay unchanged until
  // BuildDocument returns.
  std::vector<std::pair<const nlohmann::json*, std::string>> items;
  for (size_t i = 0; i < objects.size(); ++i)
    items.emplace_back(&objects[i], path + "[" + std::to_string(i) + "]");
  return BuildDocument(scene, items, fileName, parent);
}

// One item always gives one root, so front() is valid. The empty path makes errors read
// "components[0]", with no prefix.
GameObject& BuildTemplate(Scene& scene, const nlohmann::json& object, const std::string& fileName) {
  return *BuildDocument(scene, {{&object, std::string()}}, fileName, nullptr).front();
}

void CheckTemplate(const nlohmann::json& object, const std::string& fileName) {
  // The objects live in this local scene and go with it, so the roots BuildDocument returns are
  // ignored.
  Scene scratch(Scene::Kind::Template);
  BuildDocument(scratch, {{&object, std::string()}}, fileName, nullptr, true);
}

// "Scenes/Main" is read from "Scenes/Main.json" under the content root and shown in errors as
// "content/Scenes/Main.json".
SceneFile LoadScene(Scene& scene, const std::string& resourcePath, bool spawn) {
  const std::string file =
      (std::filesystem::path(Resources::Root()) / (resourcePath + ".json")).string();
  const std::string fileName = "content/" + resourcePath + ".json";
  const nlohmann::json doc = ParseContentFile(file, fileName);
  if (!doc.is_object()) throw ContentError(fileName, "", "expected object");
  SceneFile out;
  // The top-level keys are checked before anything is built, so a misspelt key throws while the
  // scene is still untouched.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() == "objects") continue;
    if (it.key() == "renderSettings")
      out.renderSettings = it.value();
    else
      throw ContentError(fileName, it.key(), "unknown key");
  }
  // The key is required, but an empty array is accepted and gives no roots.
  auto objects = doc.find("objects");
  if (objects == doc.end()) throw ContentError(fileName, "objects", "missing");
  out.roots = BuildObjects(scene, *objects, fileName, "objects");
  // Spawning comes last, when all references are resolved, so no object enters the world with one
  // still pending.
  if (spawn) scene.Spawn(out.roots);
  return out;
}

}  // namespace engine
