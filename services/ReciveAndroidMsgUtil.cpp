// ReciveAndroidMsgUtil: answers from the Android helper.
// Relies on SendMsgAndroidUtil's listener table.
#include "services/ReciveAndroidMsgUtil.h"

#include "engine/content/Fields.h"

#include "services/SendMsgAndroidUtil.h"

namespace aerolune {

void ReciveAndroidMsgUtil::GetAndroidMsg(const std::string& rewardType) {
  SendMsgAndroidUtil::DispatchRewardEvent(rewardType);
}

void ReciveAndroidMsgUtil::CustomReward(const std::string& text) {
  SendMsgAndroidUtil::CustomReward(text);
}

void ReciveAndroidMsgUtil::Describe(engine::Fields<ReciveAndroidMsgUtil>& f) {
  f.message("GetAndroidMsg", &ReciveAndroidMsgUtil::GetAndroidMsg);
  f.message("CustomReward", &ReciveAndroidMsgUtil::CustomReward);
}

}  // namespace aerolune
