// SendMsgAndroidUtil: tells the outside Android helper about screen moments,
// asks it for rewarded ads and keeps the listeners of pending rewards.
// Relies on engine/android for the helper object and on ReciveAndroidMsgUtil for answers.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/android/AndroidHelper.h"
#include "engine/core/Component.h"

namespace aerolune {

class SendMsgAndroidUtil : public engine::Behaviour {
 public:
  // Made on first use together with the object "Util" and its receiver.
  static SendMsgAndroidUtil& Instance();

  // "Open" + uiName, or "Close" + uiName when isOpen is false.
  static void ClickOpenUIBtn(const std::string& uiName, bool isOpen);
  // Asks for the reward "Reward" + adType; `act` runs once when it is reported.
  static void ClickWatchAdBtn(const std::string& adType, std::function<void()> act);
  // A key already pending gets the new listener, so one request stays pending.
  static void AddAdListener(const std::string& key, std::function<void()> act);
  static void RemoveAdListener(const std::string& key);
  static void DispatchRewardEvent(const std::string& rewardType);
  // Counts a reward of the form "...m<count>" (the whole text without an "m").
  static void CustomReward(const std::string& text);
  static void DispatchCustomAdReward(int count);

  static bool HasHelper() { return javaObj != nullptr; }
  static bool IsPending(const std::string& key) { return actDict.count(key) > 0; }

  static inline engine::Ref<SendMsgAndroidUtil> instance;
  static inline std::unique_ptr<engine::AndroidHelper> javaObj;
  static inline std::map<std::string, std::function<void()>> actDict;
  static inline std::function<void(int)> custRewardAct;
  // Every message handed to the helper in this process, in order (for the run summary).
  static inline std::vector<std::string> sent;

  void OnDestroy() override;

 private:
  static void Send(const std::string& text);
};

}  // namespace aerolune
