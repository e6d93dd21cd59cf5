// An advertising SDK for tests: it records every call and fires events only when the test
// emits them through events(). Relies on AdSdk.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"

namespace engine {

// Turns the SDK interface into a recorder with preset answers. Calls that ask for something copy
// their arguments into public vectors and return without firing an event, so a test can inspect
// the vectors and then emit the outcome itself. The consent queries return whatever the public
// fields hold at that moment, so a test can change an answer between two calls.
class ScriptedAdSdk : public AdSdk {
 public:
  struct InterstitialRequest {
    std::string adUnitId;
    std::string keywords;
    std::string userDataKeywords;
  };
  struct Shown {
    std::string adUnitId;
    // Empty when the caller passed no custom data, which stays distinct from an empty string.
    std::optional<std::string> customData;
  };

  void InitializeSdk(const SdkConfiguration& configuration) override {
    initializations.push_back(configuration);
  }
  void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& adUnits) override {
    // Assignment keeps just the latest list: loading {a, b} and then {c} leaves {c}, unlike the
    // request and show records, which grow.
    interstitialPlugins = adUnits;
  }
  void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& adUnits) override {
    rewardedVideoPlugins = adUnits;
  }
  void RequestInterstitialAd(const std::string& adUnitId, const std::string& keywords,
                             const std::string& userDataKeywords) override {
    interstitialRequests.push_back({adUnitId, keywords, userDataKeywords});
  }
  void RequestRewardedVideo(const RewardedVideoRequest& request) override {
    rewardedVideoRequests.push_back(request);
  }
  void ShowInterstitialAd(const std::string& adUnitId) override {
    // Nothing checks that the unit was requested first, so a show without a request is recorded
    // too.
    interstitialShows.push_back(adUnitId);
  }
  void ShowRewardedVideo(const std::string& adUnitId,
                         const std::optional<std::string>& customData) override {
    rewardedVideoShows.push_back({adUnitId, customData});
  }

  bool CanCollectPersonalInfo() const override { return canCollectPersonalInfo; }
  ConsentStatus CurrentConsentStatus() const override { return consentStatus; }
  bool ShouldShowConsentDialog() const override { return shouldShowConsentDialog; }
  std::optional<bool> IsGdprApplicable() const override { return gdprApplicable; }

  // What the game asked for, in order.
  std::vector<SdkConfiguration> initializations;
  std::vector<std::string> interstitialPlugins;
  std::vector<std::string> rewardedVideoPlugins;
  std::vector<InterstitialRequest> interstitialRequests;
  std::vector<RewardedVideoRequest> rewardedVideoRequests;
  std::vector<std::string> interstitialShows;
  std::vector<Shown> rewardedVideoShows;

  // What the SDK reports about consent.
  bool canCollectPersonalInfo = false;
  ConsentStatus consentStatus = ConsentStatus::Unknown;
  bool shouldShowConsentDialog = false;
  // Starts with no value, which a caller can tell apart from a definite false.
  std::optional<bool> gdprApplicable;
};

}  // namespace engine
