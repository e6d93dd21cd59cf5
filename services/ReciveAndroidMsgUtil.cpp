// ReciveAndroidMsgUtil: answers from the Android helper.
// Relies on SendMsgAndroidUtil's listener table.
#include "services/ReciveAndroidMsgUtil.h"

#include "services/SendMsgAndroidUtil.h"

namespace aerolune {

void ReciveAndroidMsgUtil::GetAndroidMsg(const std::string& rewardType) {
  SendMsgAndroidUtil::DispatchRewardEvent(rewardType);
}

void ReciveAndroidMsgUtil::CustomReward(const std::string& text) {
  SendMsgAndroidUtil::CustomReward(text);
}

}  // namespace aerolune
