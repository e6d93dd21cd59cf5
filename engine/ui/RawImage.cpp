// RawImage geometry and fields.
// Relies on RenderTexture's definition only when the renderer provides it, for
// loading the texture by resource path; otherwise it is set from code.
#include "engine/ui/RawImage.h"

#include "engine/content/Fields.h"

#if __has_include("engine/render/RenderTexture.h")
#include "engine/render/RenderTexture.h"
#define AEROLUNE_UI_HAS_RENDER_TEXTURE 1
#endif

namespace engine {

void RawImage::Describe(Fields<RawImage>& f) {
  DescribeGraphic(f);
#ifdef AEROLUNE_UI_HAS_RENDER_TEXTURE
  f.asset("texture", &RawImage::texture);
#endif
  f.value("uvRect", &RawImage::uvRect);
}

void RawImage::Populate(UIMeshBuilder& out) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const UIRect r = rt->screenRect();
  const Color color = DrawColor();
  if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  out.SetTexture(nullptr, texture.get());
  out.AddQuad(r.min(), r.max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w},
              color.ToVec4());
}

}  // namespace engine
