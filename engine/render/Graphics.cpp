// Graphics front door: forwards to the installed device, or does nothing.
// Relies on GlDevice.
#include "engine/render/Graphics.h"

#include "engine/render/GlDevice.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// Passes blits, clears and deletions on to the one device pointer that SetDevice stores. While
// that pointer is null, the calls return without doing anything and contextId gives 0. Clear has
// two ordered steps: the device must be aimed at the whole texture before it is told to clear, and
// depth is left alone.
void Graphics::Blit(const RenderTexture* src, RenderTexture* dst, const Material* material,
                    int pass) {
  if (device_) device_->Blit(src, dst, material, pass);
}

void Graphics::Blit(const RenderTexture& src, RenderTexture& dst, const Material* material,
                    int pass, const glm::ivec4& scissor) {
  if (device_) device_->Blit(&src, &dst, material, pass, nullptr, &scissor);
}

void Graphics::Clear(RenderTexture& target, const Color& colour) {
  if (!device_) return;
  device_->SetTarget(&target, glm::ivec4(0, 0, target.width(), target.height()));
  device_->Clear(true, false, colour);
}

void Graphics::ReleaseLater(GpuObjectKind kind, uint32_t handle, uint32_t context) {
  // GL reuses handle numbers, so one from an earlier context could name a live object here.
  if (handle != 0 && device_ && context == device_->id()) device_->ReleaseLater(kind, handle);
}

uint32_t Graphics::contextId() {
  return device_ ? device_->id() : 0;
}

void Graphics::SetDevice(GlDevice* device) {
  device_ = device;
}

}  // namespace engine
