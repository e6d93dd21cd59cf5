// RenderTexture: an image the GPU draws into (a camera's target, an effect's
// intermediate) and that materials and the UI can show. Loaded from
// content/RenderTextures/X.json {"width", "height", "format", "depth", "filter",
// "onlyWhenShown"}, made at run time, or borrowed from the pool of temporaries.
// Relies on EnumNames.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/EnumNames.h"

namespace engine {

struct LoadRequest;

enum class RenderTextureFormat { ARGB32, ARGBHalf, RGB565, R8 };

template <>
struct EnumNames<RenderTextureFormat> {
  static constexpr std::array<std::pair<RenderTextureFormat, std::string_view>, 4> names{
      {{RenderTextureFormat::ARGB32, "ARGB32"},
       {RenderTextureFormat::ARGBHalf, "ARGBHalf"},
       {RenderTextureFormat::RGB565, "RGB565"},
       {RenderTextureFormat::R8, "R8"}}};
};

class RenderTexture {
 public:
  // depthBits 0 (no depth buffer), 16 or 24.
  RenderTexture(int width, int height, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                int depthBits = 24);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  RenderTextureFormat format() const { return format_; }
  int depthBits() const { return depthBits_; }
  // Changes the size; the GPU storage is remade on next use.
  void SetSize(int width, int height);
  // The size it was made or last SetSize with: the most a shown-size picture is drawn at.
  int fullWidth() const { return fullWidth_; }
  int fullHeight() const { return fullHeight_; }
  // Draws at a size of its own for a while, keeping fullWidth and fullHeight.
  void SetDrawSize(int width, int height);
  // Changes the colour format (after SystemInfo says the first choice is missing).
  void SetFormat(RenderTextureFormat format) {
    format_ = format;
    gpuWidth = 0;
  }

  std::string name;
  bool bilinear = true;
  // A camera draws into it only in frames where the UI shows it, and at the size it
  // is shown at (in its own shape, never above its full size): a preview costs only
  // while it is on screen, and no more pixels than the screen has for it.
  bool onlyWhenShown = false;

  // The renderer's objects: framebuffer, colour texture and depth buffer; 0 until first use.
  mutable uint32_t gpuFramebuffer = 0, gpuColor = 0, gpuDepth = 0;
  mutable int gpuWidth = 0, gpuHeight = 0;
  mutable uint32_t gpuContext = 0;
  // Counts draws into it, so the image-effect chain can tell an effect that drew.
  mutable uint64_t drawCount = 0;

  // A texture from the pool that matches, or a new one; give it back with ReleaseTemporary.
  static RenderTexture* GetTemporary(int width, int height,
                                     RenderTextureFormat format = RenderTextureFormat::ARGB32,
                                     int depthBits = 0);
  static void ReleaseTemporary(RenderTexture* texture);
  // Drops pooled textures not borrowed for `frames` frames (the renderer calls it each frame).
  static void TrimTemporaries(int frames);
  // How many pooled textures exist and how many are lent out, for tests and the benchmark.
  static size_t temporaryCount();
  static size_t temporariesInUse();

  // The loader for ".json" files under RenderTextures/.
  static std::shared_ptr<RenderTexture> Load(const LoadRequest& request);

 private:
  void ReleaseGpu();
  int width_, height_;
  int fullWidth_, fullHeight_;
  RenderTextureFormat format_;
  int depthBits_;
};

}  // namespace engine
