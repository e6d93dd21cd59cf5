// Constructing the Android helper, and the desktop stand-in.
// Relies on the scene's message-by-name mechanism and the log.
#include "engine/android/AndroidHelper.h"

#include <stdexcept>

#include "engine/android/DesktopAndroidHelper.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
AndroidInterop::Factory& CurrentFactory() {
  static AndroidInterop::Factory factory;
  return factory;
}
DesktopAndroidHelper::RewardServer& CurrentRewardServer() {
  static DesktopAndroidHelper::RewardServer server;
  return server;
}
}  // namespace

std::unique_ptr<AndroidHelper> AndroidInterop::Construct(const std::string& className) {
  if (CurrentFactory()) return CurrentFactory()(className);
  if (className != "com.android.boot.faker.AndroidHelper")
    throw std::runtime_error("no such class: " + className);
  return std::make_unique<DesktopAndroidHelper>();
}

void AndroidInterop::SetFactory(Factory factory) { CurrentFactory() = std::move(factory); }

void DesktopAndroidHelper::invoke(const std::string& message) {
  Log::Infof("Android helper: {}", message);
  if (message.rfind("Reward", 0) == 0 && CurrentRewardServer()) {
    CurrentRewardServer()(message, [message] { Answer(message); });
  }
  // Without a server a request stays pending, as it does on a phone that never answers.
}

void DesktopAndroidHelper::SetRewardServer(RewardServer server) {
  CurrentRewardServer() = std::move(server);
}

void DesktopAndroidHelper::Answer(const std::string& key) {
  if (Scene* scene = Scene::Main()) scene->SendMessage("Util", "GetAndroidMsg", key);
}

}  // namespace engine
