// PhysicMaterial loading: parse the file, read the fields, check their ranges.
// Relies on ObjectLoader's file parsing and ValueIO's record reader.
#include "engine/physics/PhysicMaterial.h"

#include "engine/content/Fields.h"

#include "engine/content/ContentError.h"
#include "engine/content/ObjectLoader.h"

namespace engine {

std::shared_ptr<PhysicMaterial> PhysicMaterial::Load(const LoadRequest& request) {
  const nlohmann::json doc = ParseContentFile(request.file, request.fileName);
  auto material = std::make_shared<PhysicMaterial>();
  LoadContext ctx(request.fileName);
  try {
    ReadValue(doc, *material, ctx);
  } catch (const FieldError& e) {
    throw ContentError(request.fileName, e.path, e.message);
  }
  if (!(material->bounciness >= 0.0f && material->bounciness <= 1.0f))
    throw ContentError(request.fileName, "bounciness", "must be between 0 and 1");
  if (!(material->friction >= 0.0f))
    throw ContentError(request.fileName, "friction", "must not be negative");
  return material;
}

void PhysicMaterial::Describe(Fields<PhysicMaterial>& f) {
  f.value("bounciness", &PhysicMaterial::bounciness);
  f.value("friction", &PhysicMaterial::friction);
}

}  // namespace engine
