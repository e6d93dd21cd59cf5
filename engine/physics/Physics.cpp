// Registration of the physics components and the material loader, with the
// checks content needs beyond a field's JSON type. Relies on Fields and Resources.
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/content/Fields.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

bool NonNegative(float v) {
  return v >= 0.0f;
}
bool NonNegative(glm::vec3 v) {
  return v.x >= 0.0f && v.y >= 0.0f && v.z >= 0.0f;
}

// Wraps a field's loader so that a negative value read from content is an
// error naming the field; the loading code adds the file and the field path.
template <typename T, typename M>
void RequireNonNegative(TypeInfo& info, const char* name, M T::*member) {
  auto it = std::find_if(info.fields.begin(), info.fields.end(),
                         [&](const FieldInfo& f) { return f.name == name; });
  if (it == info.fields.end()) return;
  auto load = it->load;
  it->load = [load, member](void* owner, const nlohmann::json& j, LoadContext& ctx) {
    load(owner, j, ctx);
    const T& component = static_cast<const T&>(*static_cast<Component*>(owner));
    if (!NonNegative(component.*member)) throw FieldError("", "must not be negative");
  };
}

}  // namespace

void RegisterPhysicsComponents() {
  // Described once: wrapping twice would only check twice, but keep it tidy.
  static const bool registered = [] {
    RequireNonNegative(RegisterComponent<BoxCollider>("BoxCollider"), "size", &BoxCollider::size);
    RequireNonNegative(RegisterComponent<SphereCollider>("SphereCollider"), "radius",
                       &SphereCollider::radius);
    RegisterComponent<Rigidbody>("Rigidbody");
    return true;
  }();
  (void)registered;
}

void RegisterPhysicsLoaders() {
  Resources::RegisterLoader<PhysicMaterial>({".physics.json"}, &PhysicMaterial::Load);
}

}  // namespace engine
