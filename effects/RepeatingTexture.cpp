// Sets a material's main texture to repeat.
// Relies on Material and Texture.
#include "effects/RepeatingTexture.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace aerolune {

void MakeMainTextureRepeat(engine::Material& material) {
  if (auto texture = material.mainTexture()) texture->wrap = engine::TextureWrap::Repeat;
}

}  // namespace aerolune
