// Listens to the advertising SDK's seventeen events while enabled and reacts: load flags, new
// requests, failure reports, the interstitial pacing stamp and the reward payout.
// Relies on AdHelper, engine::AdSdk, the service hub, GameManager, UIManager, the preference
// store ("interstitalStamp"), the wall clock and the engine log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/AdHelper.h"

namespace aerolune {

class AdEventManager : public engine::Behaviour {
 public:
  static constexpr int kRewardGems = 10;

  // The scene may set it; otherwise the AdHelper on the same object.
  engine::Ref<AdHelper> adHelper;

  // "AEROLUNE: Failed to <action> ad unit <id>", then ": <error>" when the SDK gave one.
  static std::string FailureText(const std::string& action, const std::string& adUnit,
                                 const engine::AdError& error);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(engine::Fields<AdEventManager>& f);

 private:
  void Subscribe();
  void Unsubscribe();
  template <typename Signal, typename Fn>
  void Listen(Signal& signal, Fn fn);

  void InterstitialShown();
  void RewardReceived();
  void RequestFirstInterstitialIfEnabled();

  bool removed_ = false;
  uint64_t subscribedGeneration_ = 0;
  std::vector<std::function<void()>> unsubscribers_;
};

}  // namespace aerolune
