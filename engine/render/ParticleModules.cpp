// Designer fields of the particle records.
// Relies on Fields.
#include "engine/render/ParticleModules.h"

#include "engine/content/Fields.h"

namespace engine {

void ParticleShape::Describe(Fields<ParticleShape>& f) {
  f.value("type", &ParticleShape::type)
      .value("radius", &ParticleShape::radius)
      .value("angle", &ParticleShape::angle)
      .asset("mesh", &ParticleShape::mesh);
}

void ParticleBurst::Describe(Fields<ParticleBurst>& f) {
  f.value("time", &ParticleBurst::time).value("count", &ParticleBurst::count);
}

}  // namespace engine
