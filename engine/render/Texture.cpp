// Texture pixels and the PNG loader.
// Relies on Debian's compiled stb (no implementation macros here).
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"

namespace engine {

// Holds RGBA8 pixels in memory and puts off decoding a loaded PNG until they are needed. Load
// keeps only the size and file path; a non-empty sourceFile_ means the pixels are still on disk.
// Reading, copying or changing a region decodes first, while SetPixels drops the pending file.
// Edits and assignment raise version_, which tells the renderer that its GPU copy is stale.
Texture::Texture(int width, int height) : width_(width), height_(height) {}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
  // Forces exactly four bytes a pixel: a 2x2 texture needs 16, so 12 given bytes gain one
  // transparent pixel and 20 are cut.
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

// Reading through pixels() decodes a pending source, so the copy never depends on the file. The
// GPU fields and version_ start at their defaults.
Texture::Texture(const Texture& other)
    : wrap(other.wrap),
      filter(other.filter),
      name(other.name),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels()) {}

Texture& Texture::operator=(const Texture& other) {
  if (this == &other) return *this;
  wrap = other.wrap;
  filter = other.filter;
  name = other.name;
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.pixels();
  sourceFile_.clear();
  sourceName_.clear();
  // The GPU handle is kept across assignment, so the version must move for the new pixels to be
  // uploaded.
  ++version_;
  return *this;
}

Texture::~Texture() {
  Graphics::ReleaseLater(GpuObjectKind::Texture, gpuHandle, gpuContext);
}

const std::vector<uint8_t>& Texture::pixels() const {
  if (!sourceFile_.empty()) Decode();
  return pixels_;
}

void Texture::Decode() const {
  const size_t bytes = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
  int w = 0, h = 0, channels = 0;
  // The last argument makes stb deliver four channels whatever the file holds, matching the byte
  // count above.
  stbi_uc* data = stbi_load(sourceFile_.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Errorf("{}: cannot decode PNG: {}", sourceName_, stbi_failure_reason());
    pixels_.assign(bytes, 0);
  } else if (w != width_ || h != height_) {
    // The file changed under us since its header was read.
    Log::Errorf("{}: cannot decode PNG: its size changed from {}x{} to {}x{}", sourceName_, width_,
                height_, w, h);
    pixels_.assign(bytes, 0);
    stbi_image_free(data);
  } else {
    pixels_.assign(data, data + bytes);
    stbi_image_free(data);
  }
  // Cleared after a failure too, so the file is not tried again and the error is logged once.
  sourceFile_.clear();
  sourceName_.clear();
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
  sourceFile_.clear();
  sourceName_.clear();
  rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  pixels_ = std::move(rgba);
  ++version_;
}

void Texture::SetRegion(int x, int y, int w, int h, const uint8_t* rgba) {
  // Decoding first gives pixels_ its full size and keeps the picture outside the rectangle.
  if (!sourceFile_.empty()) Decode();
  for (int row = 0; row < h; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= height_) continue;
    // Clips to the texture: x = -2 and w = 5 give x0 = 0 and x1 = 3, and the source row is then
    // read from its pixel 2, which is x0 - x.
    const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
    if (x1 <= x0) continue;
    std::memcpy(&pixels_[(static_cast<size_t>(ty) * width_ + x0) * 4],
                rgba + (static_cast<size_t>(row) * w + (x0 - x)) * 4,
                static_cast<size_t>(x1 - x0) * 4);
  }
  ++version_;
}

std::shared_ptr<Texture> Texture::Load(const LoadRequest& request) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info(request.file.c_str(), &w, &h, &channels) || w <= 0 || h <= 0)
    throw ContentError(request.fileName, "",
                       std::string("cannot decode PNG: ") + stbi_failure_reason());
  // Sized, not filled: the pixels come from the file when something first reads them.
  auto t = std::shared_ptr<Texture>(new Texture(w, h));
  t->name = request.path;
  t->sourceFile_ = request.file;
  t->sourceName_ = request.fileName;
  return t;
}

}  // namespace engine
