// Registers the skin, trail, preview and showroom components and the catalog records under their
// content names. Relies on engine::RegisterComponent and engine::RegisterRecordAsset.
#include "customization/CustomizationComponents.h"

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
#include "engine/content/Fields.h"
#include "engine/content/RecordAsset.h"

namespace aerolune {

// Ties each C++ type to the engine through one template call, with no branches and no state of its
// own. A component's name is a string literal apart from its class name, so renaming a class
// leaves the string as it was, and changing the string changes the name it is registered under.
void RegisterCustomizationComponents() {
  engine::RegisterComponent<SkinBehaviour>("SkinBehaviour");
  engine::RegisterComponent<HelicopterSkin>("HelicopterSkin");
  engine::RegisterComponent<SpinBehaviour>("SpinBehaviour");
  engine::RegisterComponent<ParticleTrail>("ParticleTrail");
  engine::RegisterComponent<ParticlePlayer>("ParticlePlayer");
  engine::RegisterComponent<CustomizeController>("CustomizeController");
  engine::RegisterComponent<ItemGrid>("ItemGrid");
  engine::RegisterComponent<PreviewCarousel>("PreviewCarousel");
  engine::RegisterComponent<PreviewLoop>("PreviewLoop");
  // PreviewImage describes no fields; its Awake takes the texture from GameManager::instance and
  // does nothing when that is null.
  engine::RegisterComponent<PreviewImage>("PreviewImage");
  engine::RegisterComponent<ShowRoomUI>("ShowRoomUI");
  engine::RegisterComponent<ShowroomSlider>("ShowroomSlider");
  engine::RegisterComponent<SetTex>("SetTex");
  // Skin and Trail go in as records, by type alone with no string passed, unlike the components
  // SkinBehaviour and ParticleTrail above.
  engine::RegisterRecordAsset<Skin>();
  engine::RegisterRecordAsset<Trail>();
}

}  // namespace aerolune
