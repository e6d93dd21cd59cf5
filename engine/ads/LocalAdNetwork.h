// The local ad network that stands in for the advertising SDK on the desktop: ads fill after a
// latency (or fail, or expire), an interstitial shows as a full-screen overlay that can be closed
// after a few seconds, a rewarded video counts down, pays and closes. Both are laid out as a
// phone's ad would be: badge and title, a countdown ring, the close button once the wait is over.
// Every event is queued and fired from the network's driver component during the frame's Update, on
// the main thread, in the SDK's order (shown, reward, closed). Relies on the scene, Time's unscaled
// clock, the UI toolkit for the overlay and the settings ads.latency, ads.fillFailure and
// ads.expiry.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;
class Image;
class Text;

class LocalAdNetwork : public AdSdk {
 public:
  struct Options {
    float latency = 1.5f;          // seconds from a request to its fill
    float fillFailure = 0.0f;      // chance in [0, 1] that a request fails to fill
    float expiry = 0.0f;           // seconds a filled ad stays valid; 0 keeps it forever
    float closableAfter = 3.0f;    // seconds before an interstitial may be closed
    float rewardCountdown = 5.0f;  // seconds a rewarded video plays before it pays
    unsigned seed = 0xad5eedu;     // the fill-failure draws
  };
  enum class Showing { Nothing, Interstitial, RewardedVideo, HelperVideo };

  // The options from the settings ads.latency, ads.fillFailure and ads.expiry.
  static Options OptionsFromSettings();
  // The installed SDK when it is a local network, else nullptr.
  static LocalAdNetwork* Current();

  explicit LocalAdNetwork(Options options = OptionsFromSettings());
  ~LocalAdNetwork() override;

  void InitializeSdk(const SdkConfiguration& configuration) override;
  void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& adUnits) override;
  void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& adUnits) override;
  void RequestInterstitialAd(const std::string& adUnitId, const std::string& keywords,
                             const std::string& userDataKeywords) override;
  void RequestRewardedVideo(const RewardedVideoRequest& request) override;
  void ShowInterstitialAd(const std::string& adUnitId) override;
  void ShowRewardedVideo(const std::string& adUnitId,
                         const std::optional<std::string>& customData) override;

  // A desktop stand-in collects nothing personal and asks nothing.
  bool CanCollectPersonalInfo() const override { return false; }
  ConsentStatus CurrentConsentStatus() const override { return ConsentStatus::Unknown; }
  bool ShouldShowConsentDialog() const override { return false; }
  std::optional<bool> IsGdprApplicable() const override { return false; }

  // The desktop Android helper's road to a reward: from the next frame a rewarded video of the
  // helper's own plays (no SDK events) and `answer` runs on its reward. While another ad is on
  // screen the request is logged and left unanswered, as a busy helper would leave it.
  void ServeHelperReward(const std::string& key, std::function<void()> answer);

  // Advances fills, expiries and the ad on screen to the unscaled time `now`, then fires the
  // queued events. The driver calls it once a frame.
  void Tick(float now);

  // The overlay's buttons.
  void CloseClicked();
  void AdClicked();

  Showing showing() const { return show_ ? show_->kind : Showing::Nothing; }
  bool closable() const;
  bool IsReady(const std::string& adUnitId) const;
  const Options& options() const { return options_; }

 private:
  enum class Kind { Interstitial, RewardedVideo };
  enum class State { Idle, Loading, Loaded };
  struct Unit {
    Kind kind = Kind::Interstitial;
    State state = State::Idle;
    float due = 0.0f;  // fill time while loading, expiry while loaded
  };
  struct Show {
    Showing kind;
    std::string adUnitId;
    float started;
    std::function<void()> answer;
  };

  void Request(const std::string& adUnitId, Kind kind);
  bool TakeLoaded(const std::string& adUnitId, Kind kind);
  void StartShow(Show show);
  void EndShow();
  void Queue(std::function<void()> event) { queued_.push_back(std::move(event)); }
  void EnsureDriver();
  void BuildOverlay(Showing kind);
  void UpdateOverlay(float now);

  Options options_;
  std::mt19937 random_;
  std::map<std::string, Unit> units_;
  std::optional<Show> show_;
  std::vector<std::pair<std::string, std::function<void()>>> helperRequests_;
  std::vector<std::function<void()>> queued_;
  Ref<GameObject> driver_;
  Ref<GameObject> overlay_;
  Ref<Text> countdown_;
  Ref<Button> close_;
  Ref<Image> countdownRing_;
  Ref<Text> countdownSeconds_;
  Ref<GameObject> countdownRingObject_;
};

}  // namespace engine
