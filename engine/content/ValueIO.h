// How each kind of designer value is read from content JSON, written back and
// copied when an object is cloned. Relies on nlohmann-json, glm, the math
// module's JSON forms and Resources for assets.
#pragma once

#include <nlohmann/json.hpp>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/FieldsFwd.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/MathJson.h"

namespace engine {

// A record's field list needs Fields complete: include engine/content/Fields.h
// where records are read, written or cloned.
template <typename T>
concept Record = !std::is_base_of_v<Component, T> && requires(Fields<T> & f) {
  // Behaviour has a static Describe as well; the base-class test keeps components from being read
  // or written as plain values.
  T::Describe(f);
};

// The field list of a plain record (a struct with a static Describe), built once.
template <Record T>
const std::vector<FieldInfo>& RecordFields() {
  // Built on the first call and kept until exit, so callers may hold the returned reference.
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> out;
    Fields<T> f(out, nullptr);
    T::Describe(f);
    return out;
  }();
  return fields;
}

// Reads a record's members from a JSON object; unknown members are errors.
void ReadRecord(const nlohmann::json& j, void* owner, const std::vector<FieldInfo>& fields,
                LoadContext& ctx);

namespace detail {
template <typename T>
struct IsVector : std::false_type {};
template <typename E>
struct IsVector<std::vector<E>> : std::true_type {};

// The path is left empty because this code does not know where it is; the record and vector
// readers catch the error and add their key or index.
[[noreturn]] inline void Expected(const char* what) {
  throw FieldError("", std::string("expected ") + what);
}

// Turns a MathJsonError into a FieldError. ReadRecord and the vector branch catch only FieldError,
// so the original type would pass them without gaining its place in the content.
template <typename F>
auto WithMathError(F&& f) {
  try {
    return f();
  } catch (const MathJsonError& e) {
    throw FieldError("", e.what());
  }
}
template <int N>
glm::vec<N, float> ReadVec(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != N) {
    // Indexed by N itself, hence the two blank entries in front; the table covers N from 2 to 4.
    static const char* names[] = {"", "", "array of 2 numbers", "array of 3 numbers",
                                  "array of 4 numbers"};
    Expected(names[N]);
  }
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number()) Expected("number");
    v[i] = WithMathError([&] { return FloatFromJson(j[i]); });
  }
  return v;
}

}  // namespace detail

template <typename T>
void ReadValue(const nlohmann::json& j, T& out, LoadContext& ctx);

// A reference may name an object that does not exist yet, so only the text is checked here. The
// lookup is handed to DeferRef as a callback that fills the field and returns whether it found a
// match.
template <typename U>
void ReadValue(const nlohmann::json& j, Ref<U>& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) detail::Expected("path string or null");
  // The callback writes through this address later, so the storage behind out must stay where it
  // is until references are resolved. Moving the record or growing a vector that holds it in
  // between would leave the pointer dangling.
  Ref<U>* target = &out;
  ctx.DeferRef(j.get<std::string>(), ctx.currentPath, TypeRegistry::ShortName(typeid(U)),
               [target](GameObject& go, const std::string& componentType) {
                 // For a plain object reference the component part is ignored and the object
                 // itself is the answer.
                 if constexpr (std::is_same_v<U, GameObject>) {
                   *target = Ref<GameObject>(go);
                   return true;
                 } else {
                   // "Type" names the first component of that type, "Type[n]" the n-th.
                   std::string typeName = componentType;
                   int wanted = 0;
                   // The index counts from zero. "Light[1]" gives wanted = 1 and the name "Light":
                   // the first match lowers wanted to 0 and is skipped, the second is taken.
                   // Without a bracket wanted stays 0 and the first match wins.
                   if (auto open = typeName.find('['); open != std::string::npos) {
                     wanted = std::atoi(typeName.c_str() + open + 1);
                     typeName.resize(open);
                   }
                   for (const auto& c : go.components()) {
                     // A given name must equal the registered name exactly, so naming a base class
                     // does not find a derived component. With no name, whatever casts to U will
                     // do, derived types included.
                     if (!typeName.empty() && (!c->type() || c->type()->name != typeName)) continue;
                     U* u = dynamic_cast<U*>(c.get());
                     if (!u) continue;
                     if (wanted-- > 0) continue;
                     *target = Ref<U>(u);
                     return true;
                   }
                   return false;
                 }
               });
}

template <typename U>
void ReadValue(const nlohmann::json& j, std::shared_ptr<U>& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) detail::Expected("resource path string or null");
  const std::string path = j.get<std::string>();
  // A check-only pass asks whether the asset exists without loading it. The field is then null
  // even for a good path, so objects read this way are not fit for use.
  if (ctx.checkOnly) {
    out = nullptr;
    if (!Resources::Exists<U>(path)) throw FieldError("", "resource not found: " + path);
    return;
  }
  out = Resources::TryLoad<U>(path);
  if (!out) throw FieldError("", "resource not found: " + path);
}

template <typename T>
void ReadValue(const nlohmann::json& j, T& out, LoadContext& ctx) {
  using detail::Expected;
  if constexpr (detail::IsVector<T>::value) {
    if (!j.is_array()) Expected("array");
    // Cleared before resizing so that every element starts from its defaults. Otherwise a record
    // element would keep old values for members the JSON leaves out.
    out.clear();
    out.resize(j.size());  // sized first: deferred references point into it
    const std::string base = ctx.currentPath;
    for (size_t i = 0; i < j.size(); ++i) {
      // Element 2 of "waves" is read under the path "waves[2]", and a member "delay" inside it
      // under "waves[2].delay".
      ctx.currentPath = base + "[" + std::to_string(i) + "]";
      try {
        ReadValue(j[i], out[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError::Within(e, "[" + std::to_string(i) + "]");
      }
    }
    ctx.currentPath = base;
  } else if constexpr (Record<T>) {
    ReadRecord(j, &out, RecordFields<T>(), ctx);
  } else if constexpr (std::is_same_v<T, bool>) {
    // Tested ahead of the integral branch, since bool counts as an integral type and would
    // otherwise be read from a number.
    if (!j.is_boolean()) Expected("boolean");
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    if (!j.is_number_integer()) Expected("integer");
    // Enums are stored by number, so reordering the enumerators changes what existing content
    // means.
    out = static_cast<T>(j.get<long long>());
  } else if constexpr (std::is_integral_v<T>) {
    if (!j.is_number_integer()) Expected("integer");
    const long long v = j.get<long long>();
    // For an 8-bit unsigned field, -1 fails the lower bound and 300 the upper one, 255. The upper
    // bound is compared as unsigned because the largest 64-bit unsigned value would become -1 as a
    // long long; testing v > 0 first keeps negative numbers out of that comparison.
    if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
        (v > 0 && static_cast<unsigned long long>(v) >
                      static_cast<unsigned long long>(std::numeric_limits<T>::max())))
      Expected("integer in range");
    out = static_cast<T>(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) Expected("number");
    if constexpr (std::is_same_v<T, float>) {
      out = detail::WithMathError([&] { return FloatFromJson(j); });
    } else {
      // A wider field keeps the precision it was declared with.
      const double v = j.get<double>();
      if (!std::isfinite(v)) Expected("finite number");
      out = static_cast<T>(v);
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) Expected("string");
    out = j.get<std::string>();
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    out = detail::ReadVec<2>(j);
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    out = detail::ReadVec<3>(j);
  } else if constexpr (std::is_same_v<T, glm::vec4>) {
    out = detail::ReadVec<4>(j);
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    out = Transform::EulerToQuat(detail::ReadVec<3>(j));  // Euler degrees in content
  } else if constexpr (std::is_same_v<T, Color>) {
    out = detail::WithMathError([&] { return ColorFromJson(j); });
  } else if constexpr (std::is_same_v<T, Curve>) {
    out = detail::WithMathError([&] { return CurveFromJson(j); });
  } else if constexpr (std::is_same_v<T, Gradient>) {
    out = detail::WithMathError([&] { return GradientFromJson(j); });
  } else {
    // The condition depends on T, so it fails only when a type without a branch above is actually
    // used.
    static_assert(sizeof(T) == 0, "no JSON form for this field type");
  }
}

void WriteRecord(const void* owner, const std::vector<FieldInfo>& fields, nlohmann::json& out);

template <typename T>
nlohmann::json WriteValue(const T& v) {
  if constexpr (detail::IsVector<T>::value) {
    // Made an array up front so that an empty vector is written as [] and not as null, which the
    // reader would refuse. The record branch starts from an object for the same reason.
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(WriteValue(e));
    return a;
  } else if constexpr (Record<T>) {
    nlohmann::json o = nlohmann::json::object();
    WriteRecord(&v, RecordFields<T>(), o);
    return o;
  } else if constexpr (std::is_enum_v<T>) {
    // The same plain number that ReadValue casts back to the enum.
    return static_cast<long long>(v);
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                       std::is_same_v<T, glm::vec4>) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < T::length(); ++i) a.push_back(v[i]);
    return a;
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    // Goes through Euler angles because that is the form ReadValue takes for a rotation.
    return WriteValue(Transform::QuatToEuler(v));
  } else if constexpr (std::is_same_v<T, Color> || std::is_same_v<T, Curve> ||
                       std::is_same_v<T, Gradient>) {
    return ToJson(v);
  } else {
    return nlohmann::json(v);
  }
}

// References and assets are written as null: their paths are not kept at run time.
template <typename U>
nlohmann::json WriteValue(const Ref<U>&) {
  // ReadValue accepts null for a reference, so written content can be read again, with the link
  // left empty.
  return nullptr;
}
template <typename U>
nlohmann::json WriteValue(const std::shared_ptr<U>&) {
  return nullptr;
}

template <typename T>
void CloneValue(const T& from, T& to, const CloneMap& map) {
  if constexpr (detail::IsVector<T>::value) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) CloneValue(from[i], to[i], map);
  } else if constexpr (Record<T>) {
    // Copied field by field rather than as a whole, so that references inside reach the Ref
    // overload and are remapped. Members that Describe does not list are not copied.
    for (const FieldInfo& f : RecordFields<T>()) f.clone(&from, &to, map);
  } else {
    // For an asset this copies the shared pointer, so the clone uses the same asset as the source.
    to = from;
  }
}

template <typename U>
void CloneValue(const Ref<U>& from, Ref<U>& to, const CloneMap& map) {
  // FromId makes no type check and Get casts statically, so the map must pair an object with one
  // of the same type.
  to = Ref<U>::FromId(map.Remap(from.id()));
}

}  // namespace engine
