// Registers the screen and material effects under their content names.
// Relies on engine::RegisterComponent.
#include "effects/EffectComponents.h"

#include "effects/ApplyImageEffect.h"
#include "effects/BloomEffect.h"
#include "effects/FPSDisplay.h"
#include "effects/ScrollTexture.h"
#include "effects/TextureWrap.h"
#include "engine/content/Fields.h"

namespace aerolune {

void RegisterEffectComponents() {
  engine::RegisterComponent<BloomEffect>("BloomEffect");
  engine::RegisterComponent<ApplyImageEffect>("ApplyImageEffect");
  engine::RegisterComponent<ScrollTexture>("ScrollTexture");
  engine::RegisterComponent<TextureWrap>("TextureWrap");
  engine::RegisterComponent<FPSDisplay>("FPSDisplay");
}

}  // namespace aerolune
