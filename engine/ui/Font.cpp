// FreeType rasterisation and glyph atlas packing for Font.
// Relies on FreeType (the face is kept open for the font's lifetime) and Resources.
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"

namespace engine {

// Turns characters into textured rectangles, looked up by codepoint and pixel size. On a cache
// miss Glyph rasterises with FreeType, reserves room through Allocate and copies the pixels into
// the newest atlas page. Metrics keeps a similar cache of line measurements per size. Both call
// SetSize before reading the face, because it has one active size at a time, and both scale up
// results taken at kMaxRasterSize for larger requests.
struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int currentSize = 0;
  std::unordered_map<uint64_t, GlyphInfo> glyphs;
  std::unordered_map<int, FontMetrics> metrics;
  ~Impl() {
    // The face goes first: closing the library also destroys faces still open in it, which would
    // leave this handle dangling.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

Font::Font(std::unique_ptr<Impl> impl, std::string name)
    : impl_(std::move(impl)), name_(std::move(name)) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::FromFile(const std::string& file, const std::string& name) {
  auto impl = std::make_unique<Impl>();
  // The handles are written straight into impl, so a throw from here on still releases whatever
  // was opened.
  if (FT_Init_FreeType(&impl->library) != 0)
    throw std::runtime_error(file + ": FreeType failed to start");
  if (FT_New_Face(impl->library, file.c_str(), 0, &impl->face) != 0)
    throw std::runtime_error(file + ": not a font FreeType can read");
  FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
  return std::shared_ptr<Font>(new Font(std::move(impl), name));
}

std::shared_ptr<Font> Font::Load(const LoadRequest& request) {
  try {
    return FromFile(request.file, request.path);
  } catch (const std::runtime_error&) {
    // Either failure in FromFile ends up as this one error, which names the content file.
    throw ContentError(request.fileName, "", "not a font FreeType can read");
  }
}

std::shared_ptr<Font> Font::Default() {
  return Resources::Load<Font>(kDefaultPath);
}

bool Font::HasCharacter(char32_t codepoint) const {
  // FreeType returns index 0 for a character the font's map lacks.
  return FT_Get_Char_Index(impl_->face, codepoint) != 0;
}

void Font::SetSize(int pixelSize) {
  if (impl_->currentSize == pixelSize) return;
  // A width of 0 tells FreeType to use the height for both.
  FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize));
  impl_->currentSize = pixelSize;
}

FontMetrics Font::Metrics(int pixelSize) {
  pixelSize = std::max(pixelSize, 1);
  if (auto it = impl_->metrics.find(pixelSize); it != impl_->metrics.end()) return it->second;
  const int raster = std::min(pixelSize, kMaxRasterSize);
  SetSize(raster);
  // A request for twice kMaxRasterSize is measured at kMaxRasterSize with k = 2.
  const float k = static_cast<float>(pixelSize) / static_cast<float>(raster);
  const FT_Size_Metrics& m = impl_->face->size->metrics;
  FontMetrics out;
  // FreeType gives these in 1/64 pixel, so 1216 means 19 pixels. Its descender is negative below
  // the baseline; the sign is flipped to give a positive depth.
  out.ascender = static_cast<float>(m.ascender) / 64.0f * k;
  out.descender = static_cast<float>(-m.descender) / 64.0f * k;
  out.lineHeight = static_cast<float>(m.height) / 64.0f * k;
  impl_->metrics[pixelSize] = out;
  return out;
}

Texture& Font::Allocate(int w, int h, int& x, int& y) {
  constexpr int kPad = 1;  // keeps bilinear sampling from reaching a neighbour
  // Resets the shelf as well, since the shelf fields describe just the last page. Earlier pages
  // get no further glyphs.
  auto newPage = [this] {
    auto page = std::make_shared<Texture>(
        kPageSize, kPageSize,
        std::vector<uint8_t>(static_cast<size_t>(kPageSize) * kPageSize * 4, 0));
    page->name = name_ + " glyphs " + std::to_string(pages_.size());
    pages_.push_back(std::move(page));
    shelfX_ = kPad;
    shelfY_ = kPad;
    shelfHeight_ = 0;
  };
  if (pages_.empty()) newPage();
  if (shelfX_ + w + kPad > kPageSize) {  // the shelf is full: start the next one
    shelfY_ += shelfHeight_ + kPad;
    shelfX_ = kPad;
    shelfHeight_ = 0;
  }
  // Tested after a possible shelf change, because moving down may be what runs off the page.
  if (shelfY_ + h + kPad > kPageSize) newPage();
  x = shelfX_;
  y = shelfY_;
  // With a pad of 1, a glyph 10 wide placed at x = 1 puts the next one at x = 12.
  shelfX_ += w + kPad;
  shelfHeight_ = std::max(shelfHeight_, h);
  return *pages_.back();
}

const GlyphInfo& Font::Glyph(char32_t codepoint, int pixelSize) {
  pixelSize = std::max(pixelSize, 1);
  // The size fills the upper 32 bits and the codepoint the lower, so size 16 and 'A' (0x41) give
  // 0x1000000041.
  const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
  if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;

  const int raster = std::min(pixelSize, kMaxRasterSize);
  const float k = static_cast<float>(pixelSize) / static_cast<float>(raster);
  GlyphInfo info;
  // Bigger sizes reuse the largest rasterised bitmap, scaled.
  if (raster != pixelSize) {
    // Recurses one level at most, as the inner call asks for a size within the limit. Texture and
    // UVs stay as they are; only the pixel measurements grow.
    const GlyphInfo base = Glyph(codepoint, raster);
    info = base;
    info.size *= k;
    info.bearing *= k;
    info.advance *= k;
    return impl_->glyphs.emplace(key, info).first->second;
  }

  SetSize(raster);
  FT_Face face = impl_->face;
  // A missing character yields index 0, so the font's own missing-glyph shape is loaded.
  const FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    info.advance = static_cast<float>(slot->advance.x) / 64.0f;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // A space has no bitmap but keeps the advance set above; its texture fields stay at their
    // defaults.
    if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
          uint8_t* px = &rgba[(static_cast<size_t>(row) * w + col) * 4];
          // Colour is constant white and coverage goes into alpha, so filtering at an edge blends
          // alpha alone.
          px[0] = px[1] = px[2] = 255;
          // Rows are stepped by pitch, which can differ from the width when FreeType pads them.
          px[3] = bm.buffer[row * bm.pitch + col];
        }
      int x = 0, y = 0;
      Texture& page = Allocate(w, h, x, y);
      page.SetRegion(x, y, w, h, rgba.data());
      const float size = static_cast<float>(kPageSize);
      // Each page is a separate heap object, so this pointer survives pages_ growing.
      info.texture = &page;
      info.uvMin = {static_cast<float>(x) / size, static_cast<float>(y) / size};
      info.uvMax = {static_cast<float>(x + w) / size, static_cast<float>(y + h) / size};
      info.size = {static_cast<float>(w), static_cast<float>(h)};
      // FreeType measures bitmap_top upwards from the baseline; negating it suits y pointing down,
      // so a top of 12 becomes -12.
      info.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(-slot->bitmap_top)};
    }
  }
  // Failed loads are cached as well, so they are not retried for each lookup. References to map
  // entries stay valid when the map rehashes.
  return impl_->glyphs.emplace(key, info).first->second;
}

}  // namespace engine
