// Registers the game's component types so content files can name them.
// Relies on engine::RegisterComponent.
#include "game/GameComponents.h"

#include "engine/content/Fields.h"
#include "services/ReciveAndroidMsgUtil.h"
#include "services/SendMsgAndroidUtil.h"

namespace aerolune {

void RegisterGameComponents() {
  engine::RegisterComponent<SendMsgAndroidUtil>();
  engine::RegisterComponent<ReciveAndroidMsgUtil>();
}

}  // namespace aerolune
