// ApplyImageEffect: one blit per pass of the effect material.
// Relies on Graphics::Blit and the material's shader.
#include "effects/ApplyImageEffect.h"

#include "engine/content/Fields.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace aerolune {

void ApplyImageEffect::OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dst) {
  // Drawing nothing lets the camera's chain pass the picture on unchanged.
  if (!effectMaterial || !effectMaterial->shader()) return;
  const int passes = static_cast<int>(effectMaterial->shader()->passes.size());
  for (int pass = 0; pass < passes; ++pass)
    engine::Graphics::Blit(src, dst, effectMaterial.get(), pass);
}

void ApplyImageEffect::Describe(engine::Fields<ApplyImageEffect>& f) {
  f.asset("effectMaterial", &ApplyImageEffect::effectMaterial);
}

}  // namespace aerolune
