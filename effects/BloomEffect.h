// BloomEffect: a glow around the glowing parts of a camera's picture. What
// glows (the share its surface marked in the picture's alpha, above the
// threshold) is taken at half size, halved level by level, added back up level
// by level and added onto the picture (or shown alone in debug mode). It runs in
// place: the camera draws straight into its target and the glow is added there.
// Every pass covers only the part of its level the glow can reach (GlowArea, widened
// by each pass's taps), so a frame with little or nothing glowing costs little or
// nothing, and the picture is the same as over the whole.
// Relies on the shader "Shaders/BloomEffect", GlowArea and the pool of temporary render textures.
#pragma once

#include <array>
#include <memory>

#include "effects/GlowArea.h"
#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Material;
class RenderTexture;
class Shader;
}  // namespace engine

namespace aerolune {

class BloomEffect : public engine::Behaviour {
 public:
  static constexpr int kMaxLevels = 16;
  static constexpr const char* kShaderPath = "Shaders/BloomEffect";
  // The shader's passes, in the order the effect runs them.
  enum Pass { kThreshold = 0, kDownSample = 1, kUpSample = 2, kCombine = 3, kDebug = 4 };

  // Texture levels, the first (half the picture's size) included (1..16; 0 behaves as 1).
  int iterations = 1;
  // Strongest channel of a glowing pixel above which it glows; sent as "_Threshold".
  float threshold = 1.0f;
  // Shows only the glow instead of the combined picture.
  bool debug = false;

  // Loaded and made on the first picture, then kept.
  std::shared_ptr<engine::Shader> bloomShader;
  std::shared_ptr<engine::Material> bloomMaterial;
  // The levels of the picture being processed; borrowed from the pool (not owned)
  // and all handed back before OnRenderImage returns.
  std::array<engine::RenderTexture*, kMaxLevels> textures{};

  void OnRenderImage(engine::RenderTexture& src, engine::RenderTexture& dst) override;
  bool RendersImageInPlace() const override { return true; }

  static void Describe(engine::Fields<BloomEffect>& f);

 protected:
  // One pass from src into dst with the bloom material, changing only `area` of dst; tests
  // watch the sequence here.
  virtual void Draw(const engine::RenderTexture& src, engine::RenderTexture& dst, Pass pass,
                    const PixelBox& area);
  // Empties a level before a pass covers part of it, so the rest reads as no glow.
  virtual void Clear(engine::RenderTexture& level);
  // Where the picture can glow (see GlowArea); the whole picture without a camera.
  virtual PixelBox GlowingArea(const engine::RenderTexture& src) const;
};

}  // namespace aerolune
