// ReciveAndroidMsgUtil: the receiver on "Util" that the Android helper calls by
// method name when a reward has been earned. Relies on SendMsgAndroidUtil.
#pragma once

#include <string>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"

namespace aerolune {

class ReciveAndroidMsgUtil : public engine::Behaviour {
 public:
  void GetAndroidMsg(const std::string& rewardType);
  void CustomReward(const std::string& text);

  static void Describe(engine::Fields<ReciveAndroidMsgUtil>& f);
};

}  // namespace aerolune
