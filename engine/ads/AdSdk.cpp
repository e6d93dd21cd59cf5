// The installed advertising SDK and the silent one that stands in before any is installed.
// Relies on nothing but the standard library.
#include "engine/ads/AdSdk.h"

namespace engine {

namespace {

// Accepts every call and fires nothing: no ad ever loads.
class SilentAdSdk : public AdSdk {
 public:
  void InitializeSdk(const SdkConfiguration&) override {}
  void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>&) override {}
  void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>&) override {}
  void RequestInterstitialAd(const std::string&, const std::string&, const std::string&) override {}
  void RequestRewardedVideo(const RewardedVideoRequest&) override {}
  void ShowInterstitialAd(const std::string&) override {}
  void ShowRewardedVideo(const std::string&, const std::optional<std::string>&) override {}
  bool CanCollectPersonalInfo() const override { return false; }
  ConsentStatus CurrentConsentStatus() const override { return ConsentStatus::Unknown; }
  bool ShouldShowConsentDialog() const override { return false; }
  std::optional<bool> IsGdprApplicable() const override { return std::nullopt; }
};

struct Slot {
  std::unique_ptr<AdSdk> sdk = std::make_unique<SilentAdSdk>();
  uint64_t generation = 0;
};

Slot& TheSlot() {
  static Slot slot;
  return slot;
}

}  // namespace

AdSdk& AdSdk::Instance() {
  return *TheSlot().sdk;
}

void AdSdk::SetInstance(std::unique_ptr<AdSdk> sdk) {
  Slot& slot = TheSlot();
  slot.sdk = sdk ? std::move(sdk) : std::make_unique<SilentAdSdk>();
  ++slot.generation;
}

uint64_t AdSdk::Generation() {
  return TheSlot().generation;
}

}  // namespace engine
