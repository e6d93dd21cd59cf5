// The ad units, their load map, the consent record and the SDK requests.
// Relies on engine::AdSdk, Settings, the service hub and the engine log.
#include "services/AdHelper.h"

#include "engine/content/Fields.h"

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "services/ThirdPartyHelper.h"

namespace aerolune {

namespace {

// An empty list gives an empty string, since calling front() on an empty vector is undefined. The
// unit accessors below rely on this.
std::string First(const std::vector<std::string>& units) {
  return units.empty() ? std::string() : units.front();
}

// Consulted by SdkInitialized before its automatic request; a direct call to RequestInterstitialAd
// does not pass through this switch.
bool InterstitialRequestsEnabled() {
  // Without a hub the switch keeps its constructed value.
  return !ThirdPartyHelper::instance || ThirdPartyHelper::instance->enabledInterstitial;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<std::string>& AdHelper::MediatedNetworks() {
  static const std::vector<std::string> networks = {"HouseMediation", "CrossPromotion",
                                                    "DirectCampaigns", "BackfillExchange"};
  return networks;
}

// Each of the two lists gets exactly one entry, even when its setting is missing and the fallback
// is used. The rich media list is left empty.
AdHelper::AdHelper() {
  const auto& settings = engine::Settings::Instance();
  _interstitialAdUnits = {settings.GetString("ads.interstitialUnit", "")};
  _rewardedVideoAdUnits = {settings.GetString("ads.rewardedVideoUnit", "")};
}

// Seeds every known unit as not loaded. A unit that stands in two lists shares one entry, because
// the map is keyed by the unit alone.
void AdHelper::Awake() {
  for (const auto* list :
       {&_interstitialAdUnits, &_rewardedVideoAdUnits, &_rewardedRichMediaAdUnits})
    for (const std::string& unit : *list) _adUnitToLoadedMapping[unit] = false;
}

// Initialisation comes first, then the plugins for each kind of ad. No ad is requested here: the
// first requests wait for SdkInitialized.
void AdHelper::Start() {
  engine::AdSdk& sdk = engine::AdSdk::Instance();
  sdk.InitializeSdk({FirstInterstitialUnit(), MediatedNetworks()});
  sdk.LoadInterstitialPluginsForAdUnits(_interstitialAdUnits);
  sdk.LoadRewardedVideoPluginsForAdUnits(_rewardedVideoAdUnits);
}

std::string AdHelper::FirstInterstitialUnit() const {
  return First(_interstitialAdUnits);
}
std::string AdHelper::FirstRewardedVideoUnit() const {
  return First(_rewardedVideoAdUnits);
}

// Uses find rather than operator[], so asking about an unknown unit answers false and adds no
// entry.
bool AdHelper::IsLoaded(const std::string& adUnit) const {
  auto it = _adUnitToLoadedMapping.find(adUnit);
  return it != _adUnitToLoadedMapping.end() && it->second;
}

void AdHelper::RequestInterstitialAd(const std::string& adUnit) {
  engine::Log::Info("AEROLUNE: Fetches interstitialAd for later use");
  engine::AdSdk::Instance().RequestInterstitialAd(adUnit, "", "");
}

void AdHelper::RequestRewardedVideoAd(const std::string& adUnit) {
  engine::Log::Info("AEROLUNE: Fetches video for later use");
  engine::RewardedVideoRequest request;
  request.adUnitId = adUnit;
  request.keywords = kRewardedVideoKeywords;
  request.customerId = kCustomerId;
  engine::AdSdk::Instance().RequestRewardedVideo(request);
}

void AdHelper::ShowInterstitialAd() {
  ShowInterstitialAd(FirstInterstitialUnit());
}
void AdHelper::ShowRewardVideo() {
  ShowRewardVideo(FirstRewardedVideoUnit());
}

// Passes the unit on without consulting IsLoaded, and leaves the load map alone; the entry changes
// when AdDismissed reports.
void AdHelper::ShowInterstitialAd(const std::string& adUnit) {
  engine::Log::Info("AEROLUNE: Displays InterstitialAd");
  engine::AdSdk::Instance().ShowInterstitialAd(adUnit);
}

void AdHelper::ShowRewardVideo(const std::string& adUnit) {
  engine::Log::Info("AEROLUNE: Displays reward video");
  engine::AdSdk::Instance().ShowRewardedVideo(adUnit, std::nullopt);
}

// The consent record is refreshed before the first requests go out. The hub's switch holds back
// the interstitial alone; the rewarded video is requested either way.
void AdHelper::SdkInitialized() {
  UpdateConsentValues();
  if (InterstitialRequestsEnabled()) RequestInterstitialAd(FirstInterstitialUnit());
  RequestRewardedVideoAd(FirstRewardedVideoUnit());
}

void AdHelper::UpdateConsentValues() {
  const engine::AdSdk& sdk = engine::AdSdk::Instance();
  _canCollectPersonalInfo = sdk.CanCollectPersonalInfo();
  _currentConsentStatus = sdk.CurrentConsentStatus();
  _shouldShowConsentDialog = sdk.ShouldShowConsentDialog();
  _isGdprApplicable = sdk.IsGdprApplicable();
}

// Two values come with the report and the dialog flag is read again from the SDK.
// _isGdprApplicable keeps what UpdateConsentValues last copied.
void AdHelper::ConsentStatusChanged(engine::ConsentStatus newStatus, bool canCollectPersonalInfo) {
  _currentConsentStatus = newStatus;
  _canCollectPersonalInfo = canCollectPersonalInfo;
  _shouldShowConsentDialog = engine::AdSdk::Instance().ShouldShowConsentDialog();
}

void AdHelper::AdLoaded(const std::string& adUnit) {
  _adUnitToLoadedMapping[adUnit] = true;
}
void AdHelper::AdDismissed(const std::string& adUnit) {
  _adUnitToLoadedMapping[adUnit] = false;
}

// Only the unit lists are designer fields; the load map and the consent record are runtime state.
void AdHelper::Describe(engine::Fields<AdHelper>& f) {
  f.value("_interstitialAdUnits", &AdHelper::_interstitialAdUnits)
      .value("_rewardedVideoAdUnits", &AdHelper::_rewardedVideoAdUnits)
      .value("_rewardedRichMediaAdUnits", &AdHelper::_rewardedRichMediaAdUnits);
}

}  // namespace aerolune
