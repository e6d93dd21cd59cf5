// Texture pixels and the PNG loader.
// Relies on Debian's compiled stb (no implementation macros here).
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/render/Graphics.h"

namespace engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

Texture::Texture(const Texture& other)
    : wrap(other.wrap),
      filter(other.filter),
      name(other.name),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_) {}

Texture& Texture::operator=(const Texture& other) {
  if (this == &other) return *this;
  wrap = other.wrap;
  filter = other.filter;
  name = other.name;
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.pixels_;
  ++version_;
  return *this;
}

Texture::~Texture() {
  Graphics::ReleaseLater(GpuObjectKind::Texture, gpuHandle, gpuContext);
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
  rgba.resize(pixels_.size(), 0);
  pixels_ = std::move(rgba);
  ++version_;
}

void Texture::SetRegion(int x, int y, int w, int h, const uint8_t* rgba) {
  for (int row = 0; row < h; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= height_) continue;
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
  stbi_uc* data = stbi_load(request.file.c_str(), &w, &h, &channels, 4);
  if (!data)
    throw ContentError(request.fileName, "",
                       std::string("cannot decode PNG: ") + stbi_failure_reason());
  std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  auto t = std::make_shared<Texture>(w, h, std::move(rgba));
  t->name = request.path;
  return t;
}

}  // namespace engine
