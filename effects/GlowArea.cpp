// Where the glowing surfaces fall in a camera's picture: their mesh boxes through the
// camera's matrices. Relies on MeshRenderer, MeshFilter, Material and Camera.
#include "effects/GlowArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace aerolune {

namespace {

// The share of the threshold below it where the prefilter's soft knee starts
// (kKneeFraction in BloomEffect.Threshold.frag): anything dimmer gives no glow at all.
constexpr float kKneeFraction = 0.25f;
// Corners this close to the eye's plane or behind it have no place on the picture.
constexpr float kNearestW = 1e-4f;

bool Glows(const engine::MeshRenderer& renderer, const engine::Mesh& mesh) {
  for (size_t s = 0; s < mesh.subMeshes.size(); ++s)
    if (const engine::Material* m = renderer.MaterialFor(s); m && m->GetFloat("_Glow") > 0.0f)
      return true;
  return false;
}

}  // namespace

PixelBox PixelBox::Scaled(glm::vec2 scale) const {
  if (empty()) return {};
  return {glm::ivec2(glm::floor(glm::vec2(min) * scale)),
          glm::ivec2(glm::ceil(glm::vec2(max) * scale))};
}

PixelBox PixelBox::Grown(int pixels) const {
  if (empty()) return {};
  return {min - pixels, max + pixels};
}

PixelBox PixelBox::Within(glm::ivec2 size) const {
  const PixelBox cut{glm::clamp(min, glm::ivec2(0), size), glm::clamp(max, glm::ivec2(0), size)};
  return cut.empty() ? PixelBox{} : cut;
}

PixelBox PixelBox::Joined(const PixelBox& other) const {
  if (empty()) return other;
  if (other.empty()) return *this;
  return {glm::min(min, other.min), glm::max(max, other.max)};
}

PixelBox GlowArea(const engine::Camera& camera, glm::ivec2 pictureSize, float threshold) {
  const PixelBox whole{glm::ivec2(0), pictureSize};
  // What the camera does not clear may glow anywhere; so may a clear colour whose own
  // glow share would pass the threshold's soft knee.
  if (camera.clearFlags != engine::CameraClear::SolidColor) return whole;
  const engine::Color& clear = camera.backgroundColor;
  const float clearGlow =
      std::max({clear.r, clear.g, clear.b}) * std::clamp(1.0f - clear.a, 0.0f, 1.0f);
  if (clearGlow > threshold * (1.0f - kKneeFraction)) return whole;
  const float aspect =
      static_cast<float>(pictureSize.x) / static_cast<float>(std::max(pictureSize.y, 1));
  const glm::mat4 viewProjection = camera.projectionMatrix(aspect) * camera.worldToCameraMatrix();
  PixelBox area;
  for (const engine::MeshRenderer* r : camera.scene().FindObjectsOfType<engine::MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || !camera.DrawsLayer(r->gameObject().layer())) continue;
    const engine::MeshFilter* mf = r->GetComponent<engine::MeshFilter>();
    if (!mf || !mf->mesh || !Glows(*r, *mf->mesh)) continue;
    const engine::Bounds& b = mf->mesh->bounds();
    const glm::mat4 toClip = viewProjection * r->transform().localToWorldMatrix();
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    int behind = 0;
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 p((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                        (corner & 4) ? b.max.z : b.min.z);
      const glm::vec4 clip = toClip * glm::vec4(p, 1.0f);
      if (clip.w <= kNearestW) {
        ++behind;
        continue;
      }
      const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(pictureSize);
      lo = glm::min(lo, pixel);
      hi = glm::max(hi, pixel);
    }
    // Wholly behind the eye (a ring flown through): not drawn. Reaching from behind the eye
    // to in front of it: its corners say nothing about where it lands on the picture.
    if (behind == 8) continue;
    if (behind > 0) return whole;
    area = area.Joined(PixelBox{glm::ivec2(glm::floor(lo)), glm::ivec2(glm::ceil(hi)) + 1});
  }
  return area.Within(pictureSize);
}

}  // namespace aerolune
