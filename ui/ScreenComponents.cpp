// Registers the screen manager and the screen controllers under their content names.
// Relies on engine::RegisterComponent.
#include "ui/ScreenComponents.h"

#include "engine/content/Fields.h"
#include "ui/Confirmation.h"
#include "ui/Gameover.h"
#include "ui/MainMenuController.h"
#include "ui/PulseText.h"
#include "ui/RateUs.h"
#include "ui/UIManager.h"
#include "ui/View.h"

namespace aerolune {

void RegisterScreenComponents() {
  engine::RegisterComponent<View>("View");
  engine::RegisterComponent<UIManager>("UIManager");
  engine::RegisterComponent<MainMenuController>("MainMenuController");
  engine::RegisterComponent<Gameover>("Gameover");
  engine::RegisterComponent<Confirmation>("Confirmation");
  engine::RegisterComponent<PulseText>("PulseText");
  engine::RegisterComponent<RateUs>("RateUs");
}

}  // namespace aerolune
