// Registers the component types of the run (manager, stage, helicopter with its bodies and trails,
// rings, gems, the preview stage) and the catalog records under their content names. Relies on
// engine::RegisterComponent and engine::RegisterRecordAsset.
#include "game/GameComponents.h"

#include "engine/content/Fields.h"
#include "engine/content/RecordAsset.h"
#include "game/CameraManager.h"
#include "game/GameManager.h"
#include "game/GemController.h"
#include "game/HelicopterSkin.h"
#include "game/InputManager.h"
#include "game/OnTrigger.h"
#include "game/ParticlePlayer.h"
#include "game/ParticleTrail.h"
#include "game/PlayerController.h"
#include "game/PreviewLoop.h"
#include "game/RingController.h"
#include "game/SkinBehaviour.h"
#include "game/SpinBehaviour.h"
#include "game/StageManager.h"
#include "rules/Skin.h"
#include "rules/Trail.h"

namespace aerolune {

void RegisterGameComponents() {
  engine::RegisterComponent<GameManager>("GameManager");
  engine::RegisterComponent<StageManager>("StageManager");
  engine::RegisterComponent<PlayerController>("PlayerController");
  engine::RegisterComponent<InputManager>("InputManager");
  engine::RegisterComponent<CameraManager>("CameraManager");
  engine::RegisterComponent<OnTrigger>("OnTrigger");
  engine::RegisterComponent<RingController>("RingController");
  engine::RegisterComponent<GemController>("GemController");
  engine::RegisterComponent<SkinBehaviour>("SkinBehaviour");
  engine::RegisterComponent<HelicopterSkin>("HelicopterSkin");
  engine::RegisterComponent<SpinBehaviour>("SpinBehaviour");
  engine::RegisterComponent<ParticleTrail>("ParticleTrail");
  engine::RegisterComponent<ParticlePlayer>("ParticlePlayer");
  engine::RegisterComponent<PreviewLoop>("PreviewLoop");
  engine::RegisterRecordAsset<Skin>();
  engine::RegisterRecordAsset<Trail>();
}

}  // namespace aerolune
