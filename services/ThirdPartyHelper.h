// The service hub: access to the helpers on its object, the interstitial switch, the event queue.
// Relies on AdHelper and ParseHelper on the same object and the engine log.
#pragma once

#include <vector>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/AdHelper.h"
#include "services/FirebaseEvent.h"
#include "services/ParseHelper.h"

namespace aerolune {

class ThirdPartyHelper : public engine::Behaviour {
 public:
  using FirebaseEvent = aerolune::FirebaseEvent;

  // The one hub, a documented singleton; reads null before the first hub's creation step
  // and after it is destroyed.
  static inline engine::Ref<ThirdPartyHelper> instance;

  // When false no interstitial is ever requested; showing one already loaded is not gated.
  bool enabledInterstitial = true;

  AdHelper* adHelper() const { return adHelper_.Get(); }
  ParseHelper* parseHelper() const { return parseHelper_.Get(); }
  const std::vector<FirebaseEvent>& events() const { return events_; }

  void QueueFirebaseEvent(const std::string& e);
  // Writes the flush line and empties the queue. Nothing is sent anywhere.
  void ReportToFirebase();

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  static void Describe(engine::Fields<ThirdPartyHelper>& f);

 private:
  engine::Ref<AdHelper> adHelper_;
  engine::Ref<ParseHelper> parseHelper_;
  std::vector<FirebaseEvent> events_;
};

}  // namespace aerolune
