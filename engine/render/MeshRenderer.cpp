// Shared and per-renderer materials.
// Relies on Material's copy constructor and Fields.
#include "engine/render/MeshRenderer.h"

#include "engine/content/Fields.h"

#include <algorithm>

namespace engine {

// Lets several renderers point at one material until one of them asks for its own.
// SetSharedMaterial swaps the first slot without copying, while material() and ownMaterials()
// replace shared entries with copies and note their addresses in owned_. A later request returns
// the same copy unless the slot was reassigned in between.
void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
  f.asset("materials", &MeshRenderer::materials);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  return materials.empty() ? nullptr : materials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials.empty()) materials.resize(1);
  materials.front() = std::move(m);
}

Material& MeshRenderer::material() {
  if (materials.empty()) materials.push_back(nullptr);
  owned_.resize(materials.size(), nullptr);
  if (!Owns(0)) {
    materials.front() = materials.front() ? std::make_shared<Material>(*materials.front())
                                          : std::make_shared<Material>();
    owned_.front() = materials.front().get();
  }
  return *materials.front();
}

std::vector<std::shared_ptr<Material>>& MeshRenderer::ownMaterials() {
  owned_.resize(materials.size(), nullptr);
  // Null slots stay null here, whereas material() fills an empty first slot with a default
  // Material.
  for (size_t i = 0; i < materials.size(); ++i)
    if (!Owns(i) && materials[i]) {
      materials[i] = std::make_shared<Material>(*materials[i]);
      owned_[i] = materials[i].get();
    }
  return materials;
}

const Material* MeshRenderer::MaterialFor(size_t subMesh) const {
  // Must come first, since size() - 1 wraps around on an empty list. With two materials, submesh 5
  // gets index 1.
  if (materials.empty()) return nullptr;
  return materials[std::min(subMesh, materials.size() - 1)].get();
}

}  // namespace engine
