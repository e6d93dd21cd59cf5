// ScrollTexture: offset += scrolling * frame time, on "_MainTex".
// Relies on MeshRenderer::material and Time.
#include "effects/ScrollTexture.h"

#include "engine/content/Fields.h"

#include "effects/RepeatingTexture.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace aerolune {

void ScrollTexture::Awake() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
    mat = &renderer->material();
    // Nothing wraps the offset in Update, so it soon passes 1; the texture must repeat for the
    // picture to go on from there.
    MakeMainTextureRepeat(*mat);
  }
}

void ScrollTexture::Update() {
  if (!mat) return;
  // Adds on top of whatever offset the material already has. A rate of 0.5 over a 0.02 second
  // frame moves it 0.01.
  mat->SetMainTextureOffset(mat->mainTextureOffset() + scrolling * engine::Time::deltaTime());
}

void ScrollTexture::Describe(engine::Fields<ScrollTexture>& f) {
  f.value("scrolling", &ScrollTexture::scrolling);
}

}  // namespace aerolune
