// Registers the component types of the run (manager, stage, helicopter, rings, gems) under their
// content names. Relies on engine::RegisterComponent.
#include "game/GameComponents.h"

#include "engine/content/Fields.h"
#include "game/CameraManager.h"
#include "game/GameManager.h"
#include "game/GemController.h"
#include "game/InputManager.h"
#include "game/OnTrigger.h"
#include "game/PlayerController.h"
#include "game/RingController.h"
#include "game/StageManager.h"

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
}

}  // namespace aerolune
