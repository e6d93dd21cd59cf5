// Registers the service hub, the ad and configuration helpers and the Android bridge under their
// content names. Relies on engine::RegisterComponent.
#include "services/ServiceComponents.h"

#include "engine/content/Fields.h"
#include "services/AdHelper.h"
#include "services/LeaderboardService.h"
#include "services/ParseHelper.h"
#include "services/ReciveAndroidMsgUtil.h"
#include "services/SendMsgAndroidUtil.h"
#include "services/ThirdPartyHelper.h"

namespace aerolune {

void RegisterServiceComponents() {
  engine::RegisterComponent<ThirdPartyHelper>("ThirdPartyHelper");
  engine::RegisterComponent<AdHelper>("AdHelper");
  engine::RegisterComponent<ParseHelper>("ParseHelper");
  engine::RegisterComponent<LeaderboardService>("LeaderboardService");
  engine::RegisterComponent<SendMsgAndroidUtil>("SendMsgAndroidUtil");
  engine::RegisterComponent<ReciveAndroidMsgUtil>("ReciveAndroidMsgUtil");
}

}  // namespace aerolune
