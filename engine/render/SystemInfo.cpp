// GPU capability queries.
// Relies on GlDevice and libepoxy.
#include "engine/render/SystemInfo.h"

#include "engine/render/Gl.h"

#include "engine/render/GlDevice.h"
#include "engine/render/Graphics.h"

namespace engine {

// Answers capability queries through the device installed in Graphics, with fixed replies when
// there is none.
bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format) {
  if (GlDevice* d = Graphics::device()) return d->SupportsFormat(format);
  return format == RenderTextureFormat::ARGB32;
}

std::string SystemInfo::graphicsDeviceName() {
  if (!Graphics::device()) return "none";
  // glGetString returns null on failure, and a std::string cannot be built from null.
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return s ? s : "unknown";
}

}  // namespace engine
