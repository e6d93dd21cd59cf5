// Texture: an RGBA8 image asset (PNG by resource path, or made at run time)
// that the renderer uploads on first use and again whenever its pixels change.
// A PNG's size comes from its header at load; its pixels are decoded when first
// read, so a run that never draws a picture never pays for it. Relies on stb_image.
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
  // RGBA8, the top row first; decodes a loaded PNG on first use. A file that
  // fails to decode then is logged with its name and reads as transparent.
  const std::vector<uint8_t>& pixels() const;
  // False while a loaded PNG's pixels have not been needed yet.
  bool decoded() const { return sourceFile_.empty(); }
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

  // The loader for ".png" files: reads the header only; throws ContentError
  // for a file that is not a PNG it can size.
  static std::shared_ptr<Texture> Load(const LoadRequest& request);

 private:
  Texture(int width, int height);  // no pixels yet: a loaded PNG before its first use
  void Decode() const;

  int width_, height_;
  // Filled by Decode for a loaded PNG; the file and its message name until then.
  mutable std::vector<uint8_t> pixels_;
  mutable std::string sourceFile_, sourceName_;
  uint32_t version_ = 1;
};

}  // namespace engine
