// The reactions to the advertising SDK's events.
// Relies on AdHelper, the service hub, GameManager, UIManager, Preferences, WallClock,
// DateStamp and the engine log.
#include "ui/AdEventManager.h"

#include "engine/content/Fields.h"

#include <chrono>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "game/GameManager.h"
#include "rules/DateStamp.h"
#include "rules/RemoteConfig.h"
#include "rules/SavedKeys.h"
#include "services/ThirdPartyHelper.h"
#include "ui/UIManager.h"

namespace aerolune {

namespace {

float IntervalDelay() {
  if (ThirdPartyHelper::instance)
    if (ParseHelper* parse = ThirdPartyHelper::instance->parseHelper())
      return parse->interstitialIntervalDelay();
  RemoteConfig builtIn;
  builtIn.Apply(RemoteConfig::kBuiltInText);
  return builtIn.interstitialIntervalDelay;
}

}  // namespace

std::string AdEventManager::FailureText(const std::string& action, const std::string& adUnit,
                                        const engine::AdError& error) {
  std::string text = "AEROLUNE: Failed to " + action + " ad unit " + adUnit;
  if (error && !error->empty()) text += ": " + *error;
  return text;
}

void AdEventManager::Awake() {
  if (!adHelper) adHelper = GetComponent<AdHelper>();
  if (!adHelper) {
    engine::Log::Error(
        "AdEventManager: the reference to the ad helper is missing and must be set in the scene");
    removed_ = true;
    scene().Destroy(*this);
  }
}

void AdEventManager::OnEnable() {
  if (!removed_) Subscribe();
}

void AdEventManager::OnDisable() {
  Unsubscribe();
}

template <typename Signal, typename Fn>
void AdEventManager::Listen(Signal& signal, Fn fn) {
  const int id = signal.Subscribe(std::move(fn));
  unsubscribers_.push_back([&signal, id] { signal.Unsubscribe(id); });
}

void AdEventManager::Unsubscribe() {
  // An SDK replaced since (tests do) took its listeners with it.
  if (subscribedGeneration_ == engine::AdSdk::Generation())
    for (const auto& off : unsubscribers_) off();
  unsubscribers_.clear();
}

void AdEventManager::Subscribe() {
  Unsubscribe();
  subscribedGeneration_ = engine::AdSdk::Generation();
  engine::AdEvents& e = engine::AdSdk::Instance().events();
  const engine::Ref<AdHelper> helper = adHelper;
  auto ads = [helper]() -> AdHelper* { return helper.Get(); };
  auto fail = [](const char* action) {
    return [action](const std::string& unit, const engine::AdError& error) {
      engine::Log::Error(FailureText(action, unit, error));
    };
  };
  auto nothing = [](const std::string&) {};

  Listen(e.sdkInitialized, [ads](const std::string&) {
    if (AdHelper* a = ads()) a->SdkInitialized();
  });
  Listen(e.consentStatusChanged, [ads](engine::ConsentStatus, engine::ConsentStatus now, bool can) {
    if (AdHelper* a = ads()) a->ConsentStatusChanged(now, can);
  });

  Listen(e.interstitialLoaded, [ads](const std::string& unit) {
    if (AdHelper* a = ads()) a->AdLoaded(unit);
  });
  // A failed load is not retried: the next dismissal, expiry or start-up asks again.
  Listen(e.interstitialFailed, fail("load interstitial"));
  Listen(e.interstitialShown, [this](const std::string&) { InterstitialShown(); });
  Listen(e.interstitialClicked, nothing);
  Listen(e.interstitialDismissed, [this, ads](const std::string& unit) {
    RequestFirstInterstitialIfEnabled();
    if (AdHelper* a = ads()) a->AdDismissed(unit);
  });
  // The load flag stays as it was: only a dismissal clears it.
  Listen(e.interstitialExpired,
         [this](const std::string&) { RequestFirstInterstitialIfEnabled(); });

  Listen(e.rewardedVideoLoaded, [ads](const std::string& unit) {
    if (AdHelper* a = ads()) a->AdLoaded(unit);
  });
  Listen(e.rewardedVideoFailed, fail("load rewarded video"));
  Listen(e.rewardedVideoExpired, [ads](const std::string&) {
    if (AdHelper* a = ads()) a->RequestRewardedVideoAd(a->FirstRewardedVideoUnit());
  });
  Listen(e.rewardedVideoShown, nothing);
  Listen(e.rewardedVideoClicked, nothing);
  Listen(e.rewardedVideoFailedToPlay, fail("play rewarded video"));
  Listen(e.rewardedVideoReceivedReward,
         [this](const std::string&, const std::string&, float) { RewardReceived(); });
  Listen(e.rewardedVideoClosed, [ads](const std::string& unit) {
    if (AdHelper* a = ads()) {
      a->AdDismissed(unit);
      a->RequestRewardedVideoAd(a->FirstRewardedVideoUnit());
    }
  });
  Listen(e.rewardedVideoLeavingApplication, nothing);
}

void AdEventManager::RequestFirstInterstitialIfEnabled() {
  AdHelper* a = adHelper.Get();
  if (!a) return;
  if (ThirdPartyHelper::instance && !ThirdPartyHelper::instance->enabledInterstitial) return;
  a->RequestInterstitialAd(a->FirstInterstitialUnit());
}

void AdEventManager::InterstitialShown() {
  // The interval counts from the moment the ad is on screen, not from the restart that asked.
  const auto stamp = DateStamp::Later(engine::WallClock::Instance().Now(), IntervalDelay());
  engine::Preferences::Instance().SetString(saved::kInterstitialStamp.name,
                                            DateStamp::Write(stamp));
  if (GameManager::instance) GameManager::instance->SetInterstitialStamp(stamp);
}

void AdEventManager::RewardReceived() {
  GameManager* gm = GameManager::instance.Get();
  UIManager* ui = gm ? engine::RefCast<UIManager>(gm->uiManager).Get() : nullptr;
  // The revive wins when both were asked for: it is looked at first. A revive asked of the
  // video is answered here even when the Android helper's reward has revived already or its
  // screen has gone (and then ignored), so it does not turn into the plain gem reward.
  if (ui && ui->TakeVideoRevive()) return;
  if (ui && ui->doublePressed())
    ui->DoubleGems();
  else if (gm)
    gm->AddToBank(kRewardGems);
}

void AdEventManager::Describe(engine::Fields<AdEventManager>& f) {
  f.ref("adHelper", &AdEventManager::adHelper);
}

}  // namespace aerolune
