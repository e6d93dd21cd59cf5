// Graphics: what components may ask of the GPU without touching GL: copying
// one render texture into another through a material (image effects), and
// handing back GPU objects when their assets die. Without a device (headless)
// every call is a no-op. Relies on GlDevice, which the window backend installs.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

struct Color;
class Material;
class RenderTexture;
class GlDevice;

enum class GpuObjectKind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program };

class Graphics {
 public:
  // Draws src over the whole of dst (null = the screen, or the camera's final
  // target while an image-effect chain runs) with the material's pass; the source
  // is bound as _MainTex. A null material copies.
  static void Blit(const RenderTexture* src, RenderTexture* dst, const Material* material = nullptr,
                   int pass = 0);
  static void Blit(const RenderTexture& src, RenderTexture& dst, const Material* material = nullptr,
                   int pass = 0) {
    Blit(&src, &dst, material, pass);
  }
  // The same draw, changing only the pixels of dst inside `scissor` (x, y, width, height
  // from the bottom left): the source still maps onto the whole of dst.
  static void Blit(const RenderTexture& src, RenderTexture& dst, const Material* material, int pass,
                   const glm::ivec4& scissor);
  // Sets every pixel of the texture to the colour.
  static void Clear(RenderTexture& target, const Color& colour);

  // Queues a GPU object made by the device with that context id for deletion;
  // handles of an earlier context (long gone with it) and 0 are ignored.
  static void ReleaseLater(GpuObjectKind kind, uint32_t handle, uint32_t context);
  // The id of the live GL context, 0 with none: a handle is valid only in the
  // context it was made in, so assets remember this next to their handles.
  static uint32_t contextId();

  // The device, one of the engine's documented singletons: the window backend
  // sets it while its GL context lives; null when nothing is drawn.
  static GlDevice* device() { return device_; }
  static void SetDevice(GlDevice* device);

 private:
  static inline GlDevice* device_ = nullptr;
};

}  // namespace engine
