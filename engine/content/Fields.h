// Fields<T>: the one list of a type's designer fields. From it the engine
// loads content JSON, clones live objects (remapping references inside the
// cloned tree) and saves values. Relies on ValueIO for each value's JSON form.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/ValueIO.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

template <typename T>
class Fields {
 public:
  Fields(std::vector<FieldInfo>& fields, std::vector<MessageInfo>* messages)
      : fields_(fields), messages_(messages) {}

  // A plain value: numbers, text, vectors, colours, curves, gradients, records, arrays.
  // Members may belong to a base class of T (fields shared by several types).
  template <typename M, typename C>
  Fields& value(const char* name, M C::*member) {
    static_assert(!IsRef<M>::value && !IsAsset<M>::value, "use ref() or asset()");
    return Add(name, member, FieldKind::Value);
  }
  // A game object or component inside the same template, by path ("Ring/Middle",
  // "Ring/Middle:SphereCollider", or "Ring:SphereCollider[1]" for the second
  // of its kind on one object), or an array of them.
  template <typename M, typename C>
  Fields& ref(const char* name, M C::*member) {
    static_assert(IsRef<M>::value, "ref() takes Ref<...> or std::vector<Ref<...>>");
    return Add(name, member, FieldKind::Ref);
  }
  // An asset loaded by resource path, or an array of them.
  template <typename M, typename C>
  Fields& asset(const char* name, M C::*member) {
    static_assert(IsAsset<M>::value, "asset() takes std::shared_ptr<...> or a vector of them");
    return Add(name, member, FieldKind::Asset);
  }
  // A value read and written through a getter and a setter, for state whose
  // changes have effects (an object's activity, a transform's pose).
  template <typename C, typename R, typename A>
  Fields& property(const char* name, R (C::*get)() const, void (C::*set)(A)) {
    static_assert(std::is_base_of_v<C, T>, "the accessors must belong to T or a base of T");
    using V = std::remove_cvref_t<R>;
    FieldInfo f;
    f.name = name;
    f.kind = FieldKind::Value;
    f.load = [get, set](void* owner, const nlohmann::json& j, LoadContext& ctx) {
      V v = (Owner(owner).*get)();
      ReadValue(j, v, ctx);
      (Owner(owner).*set)(std::move(v));
    };
    f.save = [get](const void* owner, nlohmann::json& out) {
      out = WriteValue((Owner(owner).*get)());
    };
    f.clone = [get, set](const void* from, void* to, const CloneMap&) {
      (Owner(to).*set)((Owner(from).*get)());
    };
    fields_.push_back(std::move(f));
    return *this;
  }
  // A method the message-by-name mechanism may call with one string.
  template <typename C>
  Fields& message(const char* name, void (C::*method)(const std::string&)) {
    static_assert(std::is_base_of_v<C, T>, "the method must belong to T or a base of T");
    static_assert(std::is_base_of_v<Component, T>, "messages go to components");
    if (messages_)
      messages_->push_back({name, [method](Component& c, const std::string& arg) {
                              (static_cast<T&>(c).*method)(arg);
                            }});
    return *this;
  }

 private:
  template <typename M>
  struct IsRef : std::false_type {};
  template <typename U>
  struct IsRef<Ref<U>> : std::true_type {};
  template <typename U>
  struct IsRef<std::vector<Ref<U>>> : std::true_type {};
  template <typename M>
  struct IsAsset : std::false_type {};
  template <typename U>
  struct IsAsset<std::shared_ptr<U>> : std::true_type {};
  template <typename U>
  struct IsAsset<std::vector<std::shared_ptr<U>>> : std::true_type {};

  // Owners arrive as void*: a component's is its Component subobject, a record's itself.
  static T& Owner(void* p) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T&>(*static_cast<Component*>(p));
    else
      return *static_cast<T*>(p);
  }
  static const T& Owner(const void* p) { return Owner(const_cast<void*>(p)); }

  template <typename M, typename C>
  Fields& Add(const char* name, M C::*member, FieldKind kind) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to T or a base of T");
    FieldInfo f;
    f.name = name;
    f.kind = kind;
    f.load = [member](void* owner, const nlohmann::json& j, LoadContext& ctx) {
      ReadValue(j, Owner(owner).*member, ctx);
    };
    f.save = [member](const void* owner, nlohmann::json& out) {
      out = WriteValue(Owner(owner).*member);
    };
    f.clone = [member](const void* from, void* to, const CloneMap& map) {
      CloneValue(Owner(from).*member, Owner(to).*member, map);
    };
    fields_.push_back(std::move(f));
    return *this;
  }

  std::vector<FieldInfo>& fields_;
  std::vector<MessageInfo>* messages_;
};

// Lists the built-in fields of game objects, transforms and behaviours once.
void RegisterBuiltinFields();

// Registers a component type under the name content files use for it and,
// when it has one, its field list. The name is explicit so that renaming a
// class does not silently break content; a name already taken throws.
template <typename T>
TypeInfo& RegisterComponent(const std::string& contentName) {
  RegisterBuiltinFields();
  TypeInfo& info = TypeRegistry::Ensure<T>();
  TypeRegistry::SetContentName(info, contentName);
  if (!info.described) {
    info.described = true;
    if constexpr (requires(Fields<T> & f) { T::Describe(f); }) {
      Fields<T> f(info.fields, &info.messages);
      T::Describe(f);
    }
  }
  return info;
}

}  // namespace engine
