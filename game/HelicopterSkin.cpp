// HelicopterSkin: per-body colours on the shared materials and the coloured explosion.
// Relies on MeshRenderer, MeshFilter, ParticleSystem and the explosion template.
#include "game/HelicopterSkin.h"

#include "engine/content/Fields.h"

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/PlayerController.h"

namespace aerolune {

// Paints a helicopter body when it is created and replaces it with a tinted explosion when it
// dies. The colours and textures come from the described fields; OnCreate writes them into the
// materials of the body and its rotor. OnDeath builds the explosion from the body's pose and mesh
// and the controller's velocity, then hides the body and removes the trail. Both run the base
// class's step first and skip whatever part is absent.
void HelicopterSkin::Describe(engine::Fields<HelicopterSkin>& f) {
  DescribeSkin(f);
  f.value("bodyColor", &HelicopterSkin::bodyColor)
      .value("windowColor", &HelicopterSkin::windowColor)
      .value("landingColor", &HelicopterSkin::landingColor)
      .value("bladeColor", &HelicopterSkin::bladeColor)
      .value("rotorColor", &HelicopterSkin::rotorColor)
      .value("deathColor", &HelicopterSkin::deathColor)
      .asset("bodyTexture", &HelicopterSkin::bodyTexture)
      .asset("bladeTexture", &HelicopterSkin::bladeTexture)
      .asset("rotorTexture", &HelicopterSkin::rotorTexture);
}

void HelicopterSkin::OnCreate() {
  SkinBehaviour::OnCreate();
  if (auto* renderer = body ? body->GetComponent<engine::MeshRenderer>() : nullptr) {
    // Shared assets: every renderer using these materials shows this body's colours.
    auto& mats = renderer->materials;
    // The slot's index in the renderer's list decides which part it colours, so a model's material
    // order must match the MAT_ constants. A body with fewer slots just gets fewer colours.
    for (size_t slot = 0; slot < mats.size(); ++slot) {
      engine::Material* m = mats[slot].get();
      if (!m) continue;
      switch (static_cast<int32_t>(slot)) {
        case MAT_BODY:
          m->SetColor(bodyColor);
          m->SetMainTexture(bodyTexture);
          break;
        case MAT_WINDOW:
        case MAT_WINDSHIELD:  // the windshield shares the window colour
          m->SetColor(windowColor);
          break;
        case MAT_LANDING:
          m->SetColor(landingColor);
          break;
        case MAT_BLADES:
          m->SetColor(bladeColor);
          m->SetMainTexture(bladeTexture);
          break;
        default:
          break;  // further slots keep their authored look
      }
    }
  }
  if (body) {
    // The rotor is a separate child with its own renderer, found by the name "Rotor"; renaming it
    // in the model would silently leave its material unpainted.
    if (engine::Transform* rotor = body->transform().Find("Rotor"))
      if (auto* r = rotor->gameObject().GetComponent<engine::MeshRenderer>())
        if (auto m = r->sharedMaterial()) {
          m->SetColor(rotorColor);
          m->SetMainTexture(rotorTexture);
        }
  }
}

void HelicopterSkin::OnDeath(PlayerController& controller) {
  SkinBehaviour::OnDeath(controller);
  auto effect = engine::Resources::Load<engine::Prefab>(kExplosionPath);
  engine::MeshRenderer* renderer = body ? body->GetComponent<engine::MeshRenderer>() : nullptr;
  if (effect) {
    engine::GameObject& fx = scene().Instantiate(effect->root());
    deathParticles = fx.GetComponent<ParticlePlayer>();
    if (body) {
      // Emitting from the body's mesh means standing where the body stands.
      const engine::Transform& b = body->transform();
      fx.transform().SetPosition(b.position());
      fx.transform().SetRotation(b.rotation());
      fx.transform().SetLocalScale(b.lossyScale());
    }
    // Shape, colour and velocity are set before Play below, so the first particles already have
    // them.
    if (engine::ParticleSystem* ps = deathParticles ? deathParticles->GetParticles() : nullptr) {
      if (auto* filter = body ? body->GetComponent<engine::MeshFilter>() : nullptr) {
        ps->shape.type = engine::ParticleShapeType::Mesh;
        ps->shape.mesh = filter->mesh;
      }
      ps->startColor = deathColor;
      // The burst keeps drifting the way the helicopter was flying: an xVel of 0.05 becomes 0.05 *
      // 20 = 1 along x, with no drift in z.
      ps->velocityOverLifetime = glm::vec3(controller.xVel() * 20.0f, controller.yVel() * 20.0f, 0);
    }
  }
  if (renderer) {
    renderer->material().SetColor(bodyColor);
    // Only the renderer is switched off; the body object stays. This happens even when the
    // explosion prefab fails to load, so the body disappears either way.
    renderer->SetEnabled(false);
  }
  if (deathParticles) deathParticles->Play();
  if (trail) scene().Destroy(*trail);
}

}  // namespace aerolune
