// The game's side of the advertising SDK: its ad units and their load state, the consent record,
// and the requests to initialise, load and show interstitials and rewarded videos.
// Relies on engine::AdSdk, Settings (ads.interstitialUnit, ads.rewardedVideoUnit), the service
// hub's interstitial switch and the engine log.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"

namespace aerolune {

class AdHelper : public engine::Behaviour {
 public:
  // Names the ad kind and the SDK, for the rewarded-video requests.
  static constexpr const char* kRewardedVideoKeywords = "rewarded,video,adsdk";
  static constexpr const char* kCustomerId = "customer101";
  // The mediated networks the SDK is asked to initialise.
  static const std::vector<std::string>& MediatedNetworks();

  // Each list starts with its configured unit; only the first entry is ever requested or shown.
  AdHelper();

  std::vector<std::string> _interstitialAdUnits;
  std::vector<std::string> _rewardedVideoAdUnits;
  std::vector<std::string> _rewardedRichMediaAdUnits;
  // True while an ad is loaded and ready for that unit.
  std::map<std::string, bool> _adUnitToLoadedMapping;

  // Copied from the SDK; nothing else reads it.
  bool _canCollectPersonalInfo = false;
  engine::ConsentStatus _currentConsentStatus = engine::ConsentStatus::Unknown;
  bool _shouldShowConsentDialog = false;
  std::optional<bool> _isGdprApplicable = false;

  void RequestInterstitialAd(const std::string& adUnit);
  void RequestRewardedVideoAd(const std::string& adUnit);
  void ShowInterstitialAd();
  void ShowRewardVideo();
  void ShowInterstitialAd(const std::string& adUnit);
  void ShowRewardVideo(const std::string& adUnit);

  // The SDK's reports, passed on by AdEventManager.
  void SdkInitialized();
  void UpdateConsentValues();
  void ConsentStatusChanged(engine::ConsentStatus newStatus, bool canCollectPersonalInfo);
  void AdLoaded(const std::string& adUnit);
  void AdDismissed(const std::string& adUnit);

  bool IsLoaded(const std::string& adUnit) const;
  // The first unit of a list, or "" when the scene left it empty.
  std::string FirstInterstitialUnit() const;
  std::string FirstRewardedVideoUnit() const;

  void Awake() override;
  void Start() override;

  static void Describe(engine::Fields<AdHelper>& f);
};

}  // namespace aerolune
