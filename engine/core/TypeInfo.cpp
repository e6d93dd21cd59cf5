// The table of component types. Relies on the C++ ABI's demangler for class names.
#include "engine/core/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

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

std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>>& TypeRegistry::ByType() {
  static std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> map;
  return map;
}

std::unordered_map<std::string, TypeInfo*>& TypeRegistry::ByName() {
  static std::unordered_map<std::string, TypeInfo*> map;
  return map;
}

const TypeInfo* TypeRegistry::FindByName(const std::string& name) {
  auto it = ByName().find(name);
  return it == ByName().end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto it = ByType().find(type);
  return it == ByType().end() ? nullptr : it->second.get();
}

TypeInfo& TypeRegistry::Add(std::type_index type, std::string name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  TypeInfo& ref = *info;
  ByName()[ref.name] = &ref;
  ByType()[type] = std::move(info);
  return ref;
}

std::string TypeRegistry::ShortName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
