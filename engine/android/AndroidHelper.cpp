// Constructing the Android helper, and the desktop stand-in.
// Relies on the scene's message-by-name mechanism and the log.
#include "engine/android/AndroidHelper.h"

#include <stdexcept>
#include <vector>

#include "engine/android/DesktopAndroidHelper.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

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

void AndroidInterop::SetFactory(Factory factory) {
  CurrentFactory() = std::move(factory);
}

namespace {
// Answers reward requests after the configured delay, on the unscaled clock:
// rewards arrive while the game stands still behind its game-over screen.
class DesktopHelperClock : public Behaviour {
 public:
  void Schedule(std::string key, float delay) {
    pending_.push_back({std::move(key), Time::unscaledTime() + delay});
  }
  void Update() override {
    for (size_t i = 0; i < pending_.size();) {
      if (Time::unscaledTime() < pending_[i].due) {
        ++i;
        continue;
      }
      const std::string key = pending_[i].key;
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
      DesktopAndroidHelper::Answer(key);
    }
  }

 private:
  struct Pending {
    std::string key;
    float due;
  };
  std::vector<Pending> pending_;
};

DesktopHelperClock* Clock() {
  Scene* scene = Scene::Main();
  if (!scene) return nullptr;
  if (GameObject* existing = scene->Find("AndroidHelperClock"))
    if (auto* clock = existing->GetComponent<DesktopHelperClock>()) return clock;
  return &scene->CreateObject("AndroidHelperClock").AddComponent<DesktopHelperClock>();
}
}  // namespace

void DesktopAndroidHelper::invoke(const std::string& message) {
  Log::Infof("Android helper: {}", message);
  if (message.rfind("Reward", 0) != 0) return;
  if (CurrentRewardServer()) {
    CurrentRewardServer()(message, [message] { Answer(message); });
    return;
  }
  // A negative delay never answers, like a phone whose helper stays silent.
  const float delay = static_cast<float>(Settings::Instance().GetFloat("android.rewardDelay", 2.0));
  if (delay < 0.0f) return;
  if (DesktopHelperClock* clock = Clock()) clock->Schedule(message, delay);
}

void DesktopAndroidHelper::SetRewardServer(RewardServer server) {
  CurrentRewardServer() = std::move(server);
}

void DesktopAndroidHelper::Answer(const std::string& key) {
  if (Scene* scene = Scene::Main()) scene->SendMessage("Util", "GetAndroidMsg", key);
}

}  // namespace engine
