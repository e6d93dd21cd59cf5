// Texture: an RGBA8 image asset (PNG by resource path, or made at run time)
// that the renderer uploads on first use and again whenever its pixels change.
// Relies on stb_image for PNG decoding.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct LoadRequest;

// RepeatAcross repeats along u and clamps along v: a strip that scrolls sideways
// and ends in its edge rows above and below.
enum class TextureWrap { Clamp, Repeat, RepeatAcross };
enum class TextureFilter { Nearest, Bilinear };

class Texture {
 public:
  Texture(int width, int height, std::vector<uint8_t> rgba);
  // A copy has its own pixels and no GPU handle; dying hands the handle back.
  Texture(const Texture& other);
  Texture& operator=(const Texture& other);
  ~Texture();

  int width() const { return width_; }
  int height() const { return height_; }
  // RGBA8, the top row first.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void SetPixels(std::vector<uint8_t> rgba);
  // Changes a rectangle of pixels (rgba holds w*h*4 bytes), as glyph atlases do.
  void SetRegion(int x, int y, int w, int h, const uint8_t* rgba);
  // Moves on whenever the pixels change, so the renderer knows to upload again.
  uint32_t version() const { return version_; }

  TextureWrap wrap = TextureWrap::Clamp;
  TextureFilter filter = TextureFilter::Bilinear;
  std::string name;

  // The renderer's handle for this texture; 0 until it is uploaded.
  mutable uint32_t gpuHandle = 0;
  mutable uint32_t gpuVersion = 0;
  mutable uint32_t gpuContext = 0;  // Graphics::contextId() when it was uploaded
  mutable int gpuSampler = -1;      // the filter and wrap the GPU copy was set up with

  // The loader for ".png" files.
  static std::shared_ptr<Texture> Load(const LoadRequest& request);

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint32_t version_ = 1;
};

}  // namespace engine
