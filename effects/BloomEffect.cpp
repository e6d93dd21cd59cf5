// BloomEffect: the prefilter into half size, the level chain down and back up, then the glow
// added onto the picture. Relies on Resources for the shader, Graphics::Blit and
// RenderTexture's temporaries.
#include "effects/BloomEffect.h"

#include "engine/content/Fields.h"

#include "engine/content/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace aerolune {

namespace {

// A level below 2 pixels would only smear one pixel over the whole picture.
constexpr int kMinSizeToHalve = 4;

}  // namespace

void BloomEffect::Draw(const engine::RenderTexture& src, engine::RenderTexture& dst, Pass pass) {
  engine::Graphics::Blit(src, dst, bloomMaterial.get(), pass);
}

void BloomEffect::OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dst) {
  using engine::RenderTexture;
  if (!bloomShader) bloomShader = engine::Resources::Load<engine::Shader>(kShaderPath);
  if (!bloomMaterial) {
    bloomMaterial = std::make_shared<engine::Material>(bloomShader);
    bloomMaterial->name = "BloomEffect (runtime)";
  }
  bloomMaterial->SetFloat("_Threshold", threshold);

  // The prefilter lands in the first half-size level, so no full-size level is made: the
  // chain's only full-size draw is the combine, which also puts the picture on screen.
  // A picture too small to halve keeps its size.
  const engine::RenderTextureFormat format = src.format();
  int width = src.width(), height = src.height();
  if (width >= kMinSizeToHalve && height >= kMinSizeToHalve) width /= 2, height /= 2;
  RenderTexture* current = RenderTexture::GetTemporary(width, height, format, 0);
  textures[0] = current;
  Draw(src, *current, kThreshold);

  int last = 0;
  for (int i = 1; i < iterations && i < kMaxLevels; ++i) {
    if (width < kMinSizeToHalve || height < kMinSizeToHalve) break;
    width /= 2;
    height /= 2;
    textures[i] = RenderTexture::GetTemporary(width, height, format, 0);
    Draw(*current, *textures[i], kDownSample);
    current = textures[i];
    last = i;
  }

  // Each level keeps its own down-sampled picture and gains the blurrier one above it.
  for (int i = last - 1; i >= 0; --i) {
    RenderTexture* next = textures[i];
    textures[i] = nullptr;
    Draw(*current, *next, kUpSample);
    RenderTexture::ReleaseTemporary(current);
    current = next;
  }
  textures.fill(nullptr);

  if (debug) {
    Draw(*current, dst, kDebug);
  } else {
    // The combine adds the glow onto the picture already in the destination: the camera
    // draws straight into it when the effect runs in place, otherwise it is copied there.
    if (&src != &dst) engine::Graphics::Blit(src, dst);
    Draw(*current, dst, kCombine);
  }
  RenderTexture::ReleaseTemporary(current);
}

void BloomEffect::Describe(engine::Fields<BloomEffect>& f) {
  f.value("iterations", &BloomEffect::iterations)
      .value("threshold", &BloomEffect::threshold)
      .value("debug", &BloomEffect::debug);
}

}  // namespace aerolune
