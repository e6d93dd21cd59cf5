// What the engine knows of each component type: its name, how to make one,
// which callbacks it overrides, its designer fields and its named messages.
// Relies on nlohmann's forward declarations; engine/content fills the field lists.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class LoadContext;
template <typename T>
class Fields;

// Maps ids of an original tree to the ids of its copy while cloning, so that
// references inside the tree point into the copy and references outside stay.
class CloneMap {
 public:
  void Add(ObjectId from, ObjectId to) { map_[Key(from)] = to; }
  ObjectId Remap(ObjectId id) const {
    auto it = map_.find(Key(id));
    return it == map_.end() ? id : it->second;
  }

 private:
  static uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
  std::unordered_map<uint64_t, ObjectId> map_;
};

enum class FieldKind { Value, Ref, Asset };

// One designer field. The same entry loads it from content, saves it and
// copies it when an object is cloned; `owner` points at the record or component.
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Value;
  std::function<void(void* owner, const nlohmann::json& value, LoadContext& ctx)> load;
  std::function<void(const void* owner, nlohmann::json& out)> save;
  std::function<void(const void* from, void* to, const CloneMap& map)> clone;
};

struct MessageInfo {
  std::string name;
  std::function<void(Component&, const std::string&)> call;
};

enum CallbackBits : uint32_t {
  kHasUpdate = 1u << 0,
  kHasLateUpdate = 1u << 1,
  kHasRenderImage = 1u << 2,  // a camera image effect
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  uint32_t callbacks = 0;
  bool named = false;      // registered under a content name
  bool described = false;  // fields and messages have been listed
  std::vector<FieldInfo> fields;
  std::vector<MessageInfo> messages;

  const MessageInfo* FindMessage(const std::string& method) const;
  const FieldInfo* FindField(const std::string& field) const;
};

// The table of component types, one of the engine's documented singletons.
class TypeRegistry {
 public:
  // Only types registered with a content name are found by name.
  static const TypeInfo* FindByName(const std::string& name);
  static const TypeInfo* Find(std::type_index type);
  // Adds the type if it is new. Until it is given a content name it carries its
  // class name without namespaces, for messages only.
  template <typename T>
  static TypeInfo& Ensure();
  // Gives a type the name content files use for it. A name taken by another
  // type, or a second name for one type, is a programming error and throws
  // std::logic_error; naming a type again with its own name does nothing.
  static void SetContentName(TypeInfo& info, const std::string& name);

  static std::string ShortName(const std::type_info& type);

  // The built-in fields of every game object (name, tag, layer, active) and
  // of every behaviour (enabled); the transform's are on its TypeInfo. The
  // content module lists them (RegisterBuiltinFields) and the scene clones
  // objects through them.
  static std::vector<FieldInfo>& ObjectFields();
  static std::vector<FieldInfo>& BehaviourFields();

 private:
  static TypeInfo& Add(std::type_index type, std::string name);
  static std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>>& ByType();
  static std::unordered_map<std::string, TypeInfo*>& ByName();
};

}  // namespace engine
