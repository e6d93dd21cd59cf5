// The table of component types. Relies on the C++ ABI's demangler for the
// class names of types that have no content name.
#include "engine/core/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace {
// Reduces a mangled name to the bare class name, so engine::Transform becomes Transform. If
// demangling fails, the mangled text is used instead.
std::string ClassName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  // The demangler allocates its result with malloc and leaves it to the caller to free; name
  // already holds its own copy.
  std::free(demangled);
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace

const MessageInfo* TypeInfo::FindMessage(const std::string& method) const {
  for (const auto& m : messages)
    if (m.name == method) return &m;
  return nullptr;
}

const FieldInfo* TypeInfo::FindField(const std::string& field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

// The map is built on the first call, so it is ready even for code running during static
// initialization. Entries are held by unique_ptr, so the TypeInfo addresses kept in ByName survive
// a rehash.
std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>>& TypeRegistry::ByType() {
  static std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> map;
  return map;
}

std::unordered_map<std::string, TypeInfo*>& TypeRegistry::ByName() {
  static std::unordered_map<std::string, TypeInfo*> map;
  return map;
}

std::vector<FieldInfo>& TypeRegistry::ObjectFields() {
  static std::vector<FieldInfo> fields;
  return fields;
}

std::vector<FieldInfo>& TypeRegistry::BehaviourFields() {
  static std::vector<FieldInfo> fields;
  return fields;
}

const TypeInfo* TypeRegistry::FindByName(const std::string& name) {
  auto it = ByName().find(name);
  return it == ByName().end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto it = ByType().find(type);
  return it == ByType().end() ? nullptr : it->second.get();
}

// Expects a type not yet in the table: storing over an existing entry would free a TypeInfo that
// ByName may still point at.
TypeInfo& TypeRegistry::Add(std::type_index type, std::string name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  TypeInfo& ref = *info;
  ByType()[type] = std::move(info);
  return ref;
}

void TypeRegistry::SetContentName(TypeInfo& info, const std::string& name) {
  if (name.empty()) throw std::logic_error("a component type needs a content name");
  if (info.named) {
    if (info.name == name) return;
    throw std::logic_error("component type '" + info.name + "' cannot also be named '" + name +
                           "'");
  }
  // emplace leaves an existing entry alone, so a taken name throws before info is changed and the
  // earlier owner keeps it. Only past this point does the content name replace the class name.
  auto [it, added] = ByName().emplace(name, &info);
  if (!added)
    throw std::logic_error("component type name '" + name + "' is already taken by " +
                           ClassName(it->second->type.name()));
  info.name = name;
  info.named = true;
}

std::string TypeRegistry::ShortName(const std::type_info& type) {
  return ClassName(type.name());
}

}  // namespace engine
