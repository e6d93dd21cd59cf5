// PreviewModel: the helicopter on the preview pad. Relies on the scene and SkinBehaviour.
#include "game/PreviewModel.h"

#include "engine/core/Scene.h"
#include "game/SkinBehaviour.h"

namespace aerolune {

// The handles in preview are references, so assigning to them here updates the caller's own
// handles.
void PreviewModel::ShowBody(engine::Scene& scene, const engine::Ref<engine::Transform>& pad,
                            const std::shared_ptr<engine::Prefab>& body,
                            const std::shared_ptr<engine::Prefab>& trailTemplate,
                            PreviewHandles preview) {
  // Read before the old body is destroyed, because the trail's handle may empty once its object
  // goes.
  const bool hadTrail = static_cast<bool>(preview.trail);
  if (preview.copter) scene.Destroy(preview.copter->gameObject());
  // Without a body or a pad the old model is still removed, and nothing takes its place.
  if (!body || !pad) return;
  engine::GameObject& copy = scene.Instantiate(body->root(), pad.Get());
  copy.transform().SetLocalPosition({0, 0, 0});
  copy.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  preview.skin = copy.GetComponent<SkinBehaviour>();
  preview.trail = nullptr;
  // A trail is carried over, never introduced: if none was shown before, the template is left
  // unused.
  if (hadTrail && preview.skin && trailTemplate)
    preview.trail = preview.skin->SpawnTrail(trailTemplate);
  preview.copter = copy.transform();
}

void PreviewModel::ShowTrail(engine::Scene& scene,
                             const std::shared_ptr<engine::Prefab>& trailTemplate,
                             PreviewHandles preview) {
  if (preview.trail) scene.Destroy(preview.trail->gameObject());
  preview.trail = nullptr;
  // Checked after the removal, so passing no template simply clears the trail.
  if (!preview.skin || !trailTemplate) return;
  preview.trail = preview.skin->SpawnTrail(trailTemplate);
}

}  // namespace aerolune
