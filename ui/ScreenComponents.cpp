// Registers the screen manager, the screen controllers (the customize, leaderboard and showroom
// screens among them), the preview's screen parts and the ad reward router under their content
// names. Relies on engine::RegisterComponent.
#include "ui/ScreenComponents.h"

#include "engine/content/Fields.h"
#include "ui/AdEventManager.h"
#include "ui/Confirmation.h"
#include "ui/CustomizeController.h"
#include "ui/Gameover.h"
#include "ui/ItemGrid.h"
#include "ui/LeaderboardController.h"
#include "ui/LeaderboardNameEditor.h"
#include "ui/MainMenuController.h"
#include "ui/PreviewCarousel.h"
#include "ui/PreviewImage.h"
#include "ui/PulseText.h"
#include "ui/RateUs.h"
#include "ui/SetTex.h"
#include "ui/ShowRoomUI.h"
#include "ui/ShowroomSlider.h"
#include "ui/UIManager.h"
#include "ui/View.h"

namespace aerolune {

// Ties each component class to the text name by which content refers to it, one call per class and
// nothing else. The string is the link to the templates, so a class can be renamed in code while
// its string stays, but a changed string has to be changed in the content too.
void RegisterScreenComponents() {
  // The base class is registered as well, and UIManager fetches the game, pause and continue
  // screens by this type.
  engine::RegisterComponent<View>("View");
  engine::RegisterComponent<UIManager>("UIManager");
  // UIManager adds this component itself when the menu's template lacks it.
  engine::RegisterComponent<MainMenuController>("MainMenuController");
  engine::RegisterComponent<Gameover>("Gameover");
  engine::RegisterComponent<Confirmation>("Confirmation");
  engine::RegisterComponent<PulseText>("PulseText");
  engine::RegisterComponent<RateUs>("RateUs");
  engine::RegisterComponent<CustomizeController>("CustomizeController");
  engine::RegisterComponent<ItemGrid>("ItemGrid");
  engine::RegisterComponent<LeaderboardController>("LeaderboardController");
  engine::RegisterComponent<LeaderboardNameEditor>("LeaderboardNameEditor");
  engine::RegisterComponent<PreviewCarousel>("PreviewCarousel");
  engine::RegisterComponent<PreviewImage>("PreviewImage");
  engine::RegisterComponent<ShowRoomUI>("ShowRoomUI");
  engine::RegisterComponent<ShowroomSlider>("ShowroomSlider");
  engine::RegisterComponent<SetTex>("SetTex");
  engine::RegisterComponent<AdEventManager>("AdEventManager");
}

}  // namespace aerolune
