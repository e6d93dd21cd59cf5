// SystemInfo: what the GPU can do, asked before choosing optional features.
// Relies on the installed GlDevice; without one only the baseline is reported.
#pragma once

#include <string>

#include "engine/render/RenderTexture.h"

namespace engine {

class SystemInfo {
 public:
  // ARGB32 always; the others when the GPU can draw into them (headless: ARGB32 only).
  static bool SupportsRenderTextureFormat(RenderTextureFormat format);
  // The format every device draws into.
  static RenderTextureFormat DefaultRenderTextureFormat() { return RenderTextureFormat::ARGB32; }
  // The GL renderer string, or "none" without a device.
  static std::string graphicsDeviceName();
};

}  // namespace engine
