// The service hub: registration, helper look-up and the analytics queue.
// Relies on Scene for removing a duplicate service object and the engine log.
#include "services/ThirdPartyHelper.h"

#include "engine/content/Fields.h"

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace aerolune {

void ThirdPartyHelper::Awake() {
  if (instance && instance.Get() != this) {
    // A second service object would fetch and flush twice; the first one stays in charge.
    scene().Destroy(gameObject());
  } else {
    instance = this;
  }
  adHelper_ = GetComponent<AdHelper>();
  parseHelper_ = GetComponent<ParseHelper>();
}

void ThirdPartyHelper::OnApplicationPause(bool paused) {
  if (paused) ReportToFirebase();
}

void ThirdPartyHelper::OnApplicationQuit() {
  ReportToFirebase();
}

void ThirdPartyHelper::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void ThirdPartyHelper::QueueFirebaseEvent(const std::string& e) {
  events_.push_back({e});
}

void ThirdPartyHelper::ReportToFirebase() {
  engine::Log::Info("Sending Firebase Events...");
  // No analytics service is wired in, so the queued events are dropped unsent.
  events_.clear();
}

void ThirdPartyHelper::Describe(engine::Fields<ThirdPartyHelper>& f) {
  f.value("enabledInterstitial", &ThirdPartyHelper::enabledInterstitial);
}

}  // namespace aerolune
