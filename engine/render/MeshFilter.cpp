// MeshFilter's designer field.
// Relies on Fields.
#include "engine/render/MeshFilter.h"

#include "engine/content/Fields.h"

namespace engine {

void MeshFilter::Describe(Fields<MeshFilter>& f) {
  f.asset("mesh", &MeshFilter::mesh);
}

}  // namespace engine
