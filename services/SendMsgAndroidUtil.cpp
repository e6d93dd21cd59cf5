// SendMsgAndroidUtil: moments, reward requests and their listeners.
// Relies on engine/android and the scene that holds "Util".
#include "services/SendMsgAndroidUtil.h"

#include <exception>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "services/ReciveAndroidMsgUtil.h"

namespace aerolune {

namespace {
// Carries text messages from the game to the Android helper and brings reward answers back to
// listeners. ClickWatchAdBtn files a listener under the same key it sends, and DispatchRewardEvent
// looks that key up to run it once; CustomReward instead parses a count for one shared callback.
// The state is static: the first Instance call sets up the helper, and OnDestroy drops it with the
// listeners.
constexpr const char* kHelperClass = "com.android.boot.faker.AndroidHelper";
}

SendMsgAndroidUtil& SendMsgAndroidUtil::Instance() {
  if (instance) return *instance;
  engine::Scene* scene = engine::Scene::Main();
  engine::GameObject& util = scene->CreateObject("Util");
  instance = &util.AddComponent<SendMsgAndroidUtil>();
  util.AddComponent<ReciveAndroidMsgUtil>();
  actDict.clear();
  try {
    javaObj = engine::AndroidInterop::Construct(kHelperClass);
  } catch (const std::exception& e) {
    // The instance stays set after a failure, so construction is not retried until that instance
    // is destroyed, and Send does nothing meanwhile.
    engine::Log::Errorf("Android helper unavailable: {}", e.what());
    javaObj.reset();
  }
  return *instance;
}

void SendMsgAndroidUtil::OnDestroy() {
  // Destroying another component of this type must not wipe the state the registered one still
  // uses.
  if (instance != this) return;
  instance = nullptr;
  javaObj.reset();
  actDict.clear();
  custRewardAct = nullptr;
}

void SendMsgAndroidUtil::Send(const std::string& text) {
  Instance();
  if (!javaObj) return;
  sent.push_back(text);
  javaObj->invoke(text);
}

void SendMsgAndroidUtil::ClickOpenUIBtn(const std::string& uiName, bool isOpen) {
  Send((isOpen ? "Open" : "Close") + uiName);
}

void SendMsgAndroidUtil::ClickWatchAdBtn(const std::string& adType, std::function<void()> act) {
  if (adType.empty()) return;
  // Must precede AddAdListener: the call that creates the instance clears actDict and would drop
  // the new listener.
  Instance();
  const std::string key = "Reward" + adType;
  AddAdListener(key, std::move(act));
  Send(key);
}

void SendMsgAndroidUtil::AddAdListener(const std::string& key, std::function<void()> act) {
  actDict[key] = std::move(act);
}

void SendMsgAndroidUtil::RemoveAdListener(const std::string& key) {
  actDict.erase(key);
}

void SendMsgAndroidUtil::DispatchRewardEvent(const std::string& rewardType) {
  auto it = actDict.find(rewardType);
  if (it == actDict.end()) {
    engine::Log::Error("参数异常或未注册Action:" + rewardType);
    return;
  }
  // Removed before it runs, so a listener that asks again stays pending.
  auto act = std::move(it->second);
  RemoveAdListener(rewardType);
  if (act) act();
}

void SendMsgAndroidUtil::CustomReward(const std::string& text) {
  // The last 'm' splits the text: "gem20" has it at index 2, leaving "20".
  const size_t m = text.rfind('m');
  const std::string count = m == std::string::npos ? text : text.substr(m + 1);
  if (count.empty()) {
    engine::Log::Error("未添加数量!");
    return;
  }
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(count, &used);
  } catch (const std::exception&) {
    // Count is not empty here, so zero never matches its size, and text that overflows int is
    // refused below too.
    used = 0;
  }
  // A count that is not a whole number is refused like a count below 1.
  if (used != count.size()) {
    engine::Log::Error("数量异常:" + count);
    return;
  }
  if (value < 1) {
    engine::Log::Error("数量异常:" + std::to_string(value));
    return;
  }
  DispatchCustomAdReward(value);
}

void SendMsgAndroidUtil::DispatchCustomAdReward(int count) {
  // Unlike the listeners in actDict, this one stays set after it runs.
  if (custRewardAct) custRewardAct(count);
}

}  // namespace aerolune
