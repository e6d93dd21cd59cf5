// The advertising SDK as the game sees it: initialise, load and show interstitials and rewarded
// videos per ad unit, read consent, and subscribe to its events. Relies on AdEvents.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdEvents.h"

namespace engine {

struct SdkConfiguration {
  std::string adUnitId;                       // any one valid unit identifies the app
  std::vector<std::string> mediatedNetworks;  // networks the SDK initialises for mediation
};

// Extra values a mediated network may take with a rewarded-video request.
struct MediationSetting {
  std::string network;
  std::string key;
  std::string value;
};

struct RewardedVideoRequest {
  // The SDK's value for "no location".
  static constexpr double kNoLocation = 99999.0;

  std::string adUnitId;
  std::vector<MediationSetting> mediationSettings;
  std::string keywords;
  std::string userDataKeywords;
  double latitude = kNoLocation;
  double longitude = kNoLocation;
  std::string customerId;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;

  virtual void InitializeSdk(const SdkConfiguration& configuration) = 0;
  virtual void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& adUnits) = 0;
  virtual void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& adUnits) = 0;

  virtual void RequestInterstitialAd(const std::string& adUnitId, const std::string& keywords,
                                     const std::string& userDataKeywords) = 0;
  virtual void RequestRewardedVideo(const RewardedVideoRequest& request) = 0;
  // Showing a unit with nothing loaded is allowed; each SDK answers it its own way.
  virtual void ShowInterstitialAd(const std::string& adUnitId) = 0;
  virtual void ShowRewardedVideo(const std::string& adUnitId,
                                 const std::optional<std::string>& customData) = 0;

  virtual bool CanCollectPersonalInfo() const = 0;
  virtual ConsentStatus CurrentConsentStatus() const = 0;
  virtual bool ShouldShowConsentDialog() const = 0;
  virtual std::optional<bool> IsGdprApplicable() const = 0;

  AdEvents& events() { return events_; }

  // The SDK the game talks to, a documented singleton. Until one is installed it is a silent
  // SDK that accepts every call and never fills. Replace it only at start-up or in a test's
  // set-up; nullptr restores the silent one.
  static AdSdk& Instance();
  static void SetInstance(std::unique_ptr<AdSdk> sdk);
  // Moves on with every SetInstance, so a subscriber can tell whether its SDK is still the one.
  static uint64_t Generation();

 private:
  AdEvents events_;
};

}  // namespace engine
