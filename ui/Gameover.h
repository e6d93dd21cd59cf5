// Gameover: the game-over screen's own input. A tap anywhere that no button
// takes restarts, unless it lands on the revive group while that is fully
// shown; the double-gems button asks for a doubling. Of the two offers, one
// shown alone stands in the middle.
// Relies on View, the UI event system's raycast and the game and screen managers.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "ui/View.h"

namespace aerolune {

class Gameover : public View, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::GameObject> revive;
  engine::Ref<engine::GameObject> doubleGems;
  // How far left and right of the middle the revive and double-gems offers stand together.
  float sideBySideX = 235.0f;

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  // Centres an offer shown alone; also at once as the screen shows, so its first tap finds it.
  void PlaceOffers();
  // Every tap on the screen that no button inside it takes.
  void OnPointerClick() override;
  // Asks the Android helper for a revive reward; bound to the revive control
  // in the template (message "WatchReviveAd").
  void WatchReviveAd();

  static void Describe(engine::Fields<Gameover>& f);

 private:
  void WatchReviveAdMessage(const std::string&) { WatchReviveAd(); }
};

}  // namespace aerolune
