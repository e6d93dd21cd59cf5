// The advertising SDK's consent states and its seventeen events, in the order the SDK lists them.
// Relies on AdSignal; error texts may be missing (std::nullopt) as well as empty.
#pragma once

#include <optional>
#include <string>

#include "engine/ads/AdSignal.h"

namespace engine {

enum class ConsentStatus { Unknown, Denied, DoNotTrack, PotentialWhitelist, Consented };

using AdError = std::optional<std::string>;

struct AdEvents {
  AdSignal<const std::string& /*adUnitId*/> sdkInitialized;
  AdSignal<ConsentStatus /*old*/, ConsentStatus /*new*/, bool /*canCollectPersonalInfo*/>
      consentStatusChanged;

  AdSignal<const std::string&> interstitialLoaded;
  AdSignal<const std::string&, const AdError&> interstitialFailed;
  AdSignal<const std::string&> interstitialShown;
  AdSignal<const std::string&> interstitialClicked;
  AdSignal<const std::string&> interstitialDismissed;
  AdSignal<const std::string&> interstitialExpired;

  AdSignal<const std::string&> rewardedVideoLoaded;
  AdSignal<const std::string&, const AdError&> rewardedVideoFailed;
  AdSignal<const std::string&> rewardedVideoExpired;
  AdSignal<const std::string&> rewardedVideoShown;
  AdSignal<const std::string&> rewardedVideoClicked;
  AdSignal<const std::string&, const AdError&> rewardedVideoFailedToPlay;
  AdSignal<const std::string&, const std::string& /*label*/, float /*amount*/>
      rewardedVideoReceivedReward;
  AdSignal<const std::string&> rewardedVideoClosed;
  AdSignal<const std::string&> rewardedVideoLeavingApplication;
};

}  // namespace engine
