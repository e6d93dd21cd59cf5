// MeshRenderer: draws its object's MeshFilter mesh, submesh i with materials[i]
// (the last material covers any further submeshes). sharedMaterial is the
// asset everyone shares; material() gives this renderer its own copy on first
// request so a change tints only this object. Relies on Material and MeshFilter.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

template <typename T>
class Fields;

class MeshRenderer : public Behaviour {
 public:
  std::vector<std::shared_ptr<Material>> materials;

  static void Describe(Fields<MeshRenderer>& f);

  // The first material, as shared with every other user of the asset.
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy of the first material, made on first request.
  Material& material();
  // Own copies of every material, made on first request.
  std::vector<std::shared_ptr<Material>>& ownMaterials();
  // The material submesh i draws with, or null.
  const Material* MaterialFor(size_t subMesh) const;

 private:
  bool Owns(size_t i) const {
    return i < owned_.size() && owned_[i] && owned_[i] == materials[i].get();
  }
  // The copies this renderer made, by slot, to tell them from assets assigned later (not owning).
  std::vector<const Material*> owned_;
};

}  // namespace engine
