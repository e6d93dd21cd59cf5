// PreviewModel: the helicopter shown on the preview pad, built from the chosen
// body's template, with the chosen trail on it. The game manager keeps the
// three handles (previewCopter, previewTrail, skinPreview) and calls these
// when a body or a trail is chosen. Relies on SkinBehaviour to carry trails.
#pragma once

#include <memory>

#include "engine/content/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace aerolune {

class SkinBehaviour;

struct PreviewHandles {
  engine::Ref<engine::Transform>& copter;
  engine::Ref<engine::Transform>& trail;
  engine::Ref<SkinBehaviour>& skin;
};

class PreviewModel {
 public:
  // Replaces the previewed body with a copy of `body` on `pad`, level and
  // centred. A trail shown before moves to the new body as `trailTemplate`.
  static void ShowBody(engine::Scene& scene, const engine::Ref<engine::Transform>& pad,
                       const std::shared_ptr<engine::Prefab>& body,
                       const std::shared_ptr<engine::Prefab>& trailTemplate,
                       PreviewHandles preview);
  // Replaces the previewed trail on the shown body; none without a body.
  static void ShowTrail(engine::Scene& scene, const std::shared_ptr<engine::Prefab>& trailTemplate,
                        PreviewHandles preview);
};

}  // namespace aerolune
