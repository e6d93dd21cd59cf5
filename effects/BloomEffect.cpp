// BloomEffect: the prefilter into half size, the level chain down and back up, then the glow
// added onto the picture, each pass over only what the glow can reach. Relies on Resources
// for the shader, Graphics::Blit and Clear, GlowArea and RenderTexture's temporaries.
#include "effects/BloomEffect.h"

#include "engine/content/Fields.h"

#include "engine/content/Resources.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace aerolune {

namespace {

// A level below 2 pixels would only smear one pixel over the whole picture.
constexpr int kMinSizeToHalve = 4;
// How far, in pixels of the level drawn, a pass's bilinear taps reach from where they
// land in the level read (the down-sample's four taps sit a texel out): what glows
// can light no pixel further than this from its own place.
constexpr int kTapReach = 2;

}  // namespace

void BloomEffect::Draw(const engine::RenderTexture& src, engine::RenderTexture& dst, Pass pass,
                       const PixelBox& area) {
  engine::Graphics::Blit(src, dst, bloomMaterial.get(), pass, area.AsRect());
}

void BloomEffect::Clear(engine::RenderTexture& level) {
  engine::Graphics::Clear(level, engine::Color(0, 0, 0, 1));
}

PixelBox BloomEffect::GlowingArea(const engine::RenderTexture& src) const {
  const glm::ivec2 size(src.width(), src.height());
  const engine::Camera* camera = GetComponent<engine::Camera>();
  return camera ? GlowArea(*camera, size, threshold) : PixelBox{glm::ivec2(0), size};
}

void BloomEffect::OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dst) {
  using engine::RenderTexture;
  if (!bloomShader) bloomShader = engine::Resources::Load<engine::Shader>(kShaderPath);
  if (!bloomMaterial) {
    bloomMaterial = std::make_shared<engine::Material>(bloomShader);
    bloomMaterial->name = "BloomEffect (runtime)";
  }
  bloomMaterial->SetFloat("_Threshold", threshold);

  const glm::ivec2 srcSize(src.width(), src.height());
  // Debug mode shows the glow over black, so it draws the whole picture.
  const PixelBox glowing = debug ? PixelBox{glm::ivec2(0), srcSize} : GlowingArea(src);
  // Nothing glows: the picture stays as the camera drew it (and an effect that draws
  // nothing hands its source on).
  if (glowing.empty()) return;

  auto sizeOf = [](const RenderTexture& t) { return glm::ivec2(t.width(), t.height()); };
  // The part of a picture of size `to` that a pass reading the `from` picture can light
  // when only `area` of that one holds glow.
  auto reached = [](const PixelBox& area, glm::ivec2 from, glm::ivec2 to) {
    return area.Scaled(glm::vec2(to) / glm::vec2(from)).Grown(kTapReach).Within(to);
  };
  // A pass that covers only part of a level leaves the rest as it was, so that rest is
  // emptied first; a pass over all of it needs no clearing.
  auto drawInto = [&](const RenderTexture& from, RenderTexture& level, Pass pass,
                      const PixelBox& area) {
    if (area != PixelBox{glm::ivec2(0), sizeOf(level)}) Clear(level);
    Draw(from, level, pass, area);
  };

  // The prefilter lands in the first half-size level, so no full-size level is made: the
  // chain's only full-size draw is the combine, which also puts the picture on screen.
  // A picture too small to halve keeps its size.
  const engine::RenderTextureFormat format = src.format();
  int width = src.width(), height = src.height();
  if (width >= kMinSizeToHalve && height >= kMinSizeToHalve) width /= 2, height /= 2;
  RenderTexture* current = RenderTexture::GetTemporary(width, height, format, 0);
  textures[0] = current;
  std::array<PixelBox, kMaxLevels> areas{};
  areas[0] = reached(glowing, srcSize, sizeOf(*current));
  drawInto(src, *current, kThreshold, areas[0]);

  int last = 0;
  for (int i = 1; i < iterations && i < kMaxLevels; ++i) {
    if (width < kMinSizeToHalve || height < kMinSizeToHalve) break;
    width /= 2;
    height /= 2;
    textures[i] = RenderTexture::GetTemporary(width, height, format, 0);
    areas[i] = reached(areas[i - 1], sizeOf(*current), sizeOf(*textures[i]));
    drawInto(*current, *textures[i], kDownSample, areas[i]);
    current = textures[i];
    last = i;
  }

  // Each level keeps its own down-sampled picture and gains the blurrier one above it.
  PixelBox lit = areas[last];
  for (int i = last - 1; i >= 0; --i) {
    RenderTexture* next = textures[i];
    textures[i] = nullptr;
    const PixelBox gained = reached(lit, sizeOf(*current), sizeOf(*next));
    Draw(*current, *next, kUpSample, gained);
    lit = areas[i].Joined(gained);
    RenderTexture::ReleaseTemporary(current);
    current = next;
  }
  textures.fill(nullptr);

  if (debug) {
    Draw(*current, dst, kDebug, PixelBox{glm::ivec2(0), sizeOf(dst)});
  } else {
    // The combine adds the glow onto the picture already in the destination: the camera
    // draws straight into it when the effect runs in place, otherwise it is copied there.
    if (&src != &dst) engine::Graphics::Blit(src, dst);
    Draw(*current, dst, kCombine, reached(lit, sizeOf(*current), sizeOf(dst)));
  }
  RenderTexture::ReleaseTemporary(current);
}

void BloomEffect::Describe(engine::Fields<BloomEffect>& f) {
  f.value("iterations", &BloomEffect::iterations)
      .value("threshold", &BloomEffect::threshold)
      .value("debug", &BloomEffect::debug);
}

}  // namespace aerolune
