// MeshFilter: which mesh its object shows; MeshRenderer draws it.
// Relies on Mesh and Component.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

template <typename T>
class Fields;

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;

  static void Describe(Fields<MeshFilter>& f);
};

}  // namespace engine
