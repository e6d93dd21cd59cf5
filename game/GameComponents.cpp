// Registers the game's component types and data assets so content files can name them.
// Relies on engine::RegisterComponent and engine::RegisterRecordAsset.
#include "game/GameComponents.h"

#include "audio/AudioManager.h"
#include "customization/CustomizeController.h"
#include "customization/HelicopterSkin.h"
#include "customization/ItemGrid.h"
#include "customization/ParticlePlayer.h"
#include "customization/ParticleTrail.h"
#include "customization/PreviewCarousel.h"
#include "customization/PreviewImage.h"
#include "customization/PreviewLoop.h"
#include "customization/SetTex.h"
#include "customization/ShowRoomUI.h"
#include "customization/ShowroomSlider.h"
#include "customization/Skin.h"
#include "customization/SkinBehaviour.h"
#include "customization/SpinBehaviour.h"
#include "customization/Trail.h"
#include "effects/ApplyImageEffect.h"
#include "effects/BloomEffect.h"
#include "effects/FPSDisplay.h"
#include "effects/ScrollTexture.h"
#include "effects/TextureWrap.h"
#include "engine/content/Fields.h"
#include "engine/content/RecordAsset.h"
#include "game/CameraManager.h"
#include "game/GameManager.h"
#include "game/GemController.h"
#include "game/InputManager.h"
#include "game/OnTrigger.h"
#include "game/PlayerController.h"
#include "game/RingController.h"
#include "game/StageManager.h"
#include "services/ReciveAndroidMsgUtil.h"
#include "services/SendMsgAndroidUtil.h"
#include "ui/Confirmation.h"
#include "ui/Gameover.h"
#include "ui/MainMenuController.h"
#include "ui/PulseText.h"
#include "ui/RateUs.h"
#include "ui/UIManager.h"
#include "ui/View.h"

namespace aerolune {

void RegisterGameComponents() {
  engine::RegisterComponent<GameManager>();
  engine::RegisterComponent<AudioManager>();
  engine::RegisterComponent<StageManager>();
  engine::RegisterComponent<PlayerController>();
  engine::RegisterComponent<InputManager>();
  engine::RegisterComponent<CameraManager>();
  engine::RegisterComponent<OnTrigger>();
  engine::RegisterComponent<RingController>();
  engine::RegisterComponent<GemController>();
  engine::RegisterComponent<SkinBehaviour>();
  engine::RegisterComponent<HelicopterSkin>();
  engine::RegisterComponent<SpinBehaviour>();
  engine::RegisterComponent<ParticleTrail>();
  engine::RegisterComponent<ParticlePlayer>();
  engine::RegisterComponent<CustomizeController>();
  engine::RegisterComponent<ItemGrid>();
  engine::RegisterComponent<PreviewCarousel>();
  engine::RegisterComponent<PreviewLoop>();
  engine::RegisterComponent<PreviewImage>();
  engine::RegisterComponent<ShowRoomUI>();
  engine::RegisterComponent<ShowroomSlider>();
  engine::RegisterComponent<SetTex>();
  engine::RegisterComponent<SendMsgAndroidUtil>();
  engine::RegisterComponent<ReciveAndroidMsgUtil>();
  engine::RegisterComponent<View>();
  engine::RegisterComponent<UIManager>();
  engine::RegisterComponent<MainMenuController>();
  engine::RegisterComponent<Gameover>();
  engine::RegisterComponent<Confirmation>();
  engine::RegisterComponent<PulseText>();
  engine::RegisterComponent<RateUs>();
  engine::RegisterComponent<BloomEffect>();
  engine::RegisterComponent<ApplyImageEffect>();
  engine::RegisterComponent<ScrollTexture>();
  engine::RegisterComponent<TextureWrap>();
  engine::RegisterComponent<FPSDisplay>();
  engine::RegisterRecordAsset<Skin>();
  engine::RegisterRecordAsset<Trail>();
}

}  // namespace aerolune
