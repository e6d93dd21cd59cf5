// Font: a TrueType/OpenType font asset rasterised on demand with FreeType into
// shared glyph atlas pages (white RGB, coverage in alpha), one cache entry per
// character and pixel size. Relies on FreeType and Texture.
#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct LoadRequest;

struct GlyphInfo {
  const Texture* texture = nullptr;  // null for glyphs with no pixels (spaces)
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  glm::vec2 size{0.0f};     // pixels on screen at the requested size
  glm::vec2 bearing{0.0f};  // from the pen on the baseline to the top-left, pixels, y down
  float advance = 0.0f;     // pen movement, pixels
};

struct FontMetrics {
  float ascender = 0.0f;   // baseline to the top of the line, pixels
  float descender = 0.0f;  // baseline to the bottom of the line, pixels, positive
  float lineHeight = 0.0f;
};

class Font {
 public:
  // Throws std::runtime_error naming the file when FreeType cannot open it.
  static std::shared_ptr<Font> FromFile(const std::string& file, const std::string& name);
  // The loader for ".otf" and ".ttf"; malformed files throw ContentError.
  static std::shared_ptr<Font> Load(const LoadRequest& request);
  // The game's font, shared; null (logged) when missing. Start-up requires it.
  static std::shared_ptr<Font> Default();
  static constexpr const char* kDefaultPath = "Fonts/NotoSansSC";

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  bool HasCharacter(char32_t codepoint) const;
  FontMetrics Metrics(int pixelSize);
  // Rasterises on first use; a character the font lacks draws as its
  // missing-glyph box. The reference stays valid as long as the font.
  const GlyphInfo& Glyph(char32_t codepoint, int pixelSize);
  // The atlas pages made so far, in order.
  const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }

  // Pixels rasterised at most; larger text scales the glyphs up.
  static constexpr int kMaxRasterSize = 160;
  static constexpr int kPageSize = 512;

 private:
  struct Impl;
  Font(std::unique_ptr<Impl> impl, std::string name);
  void SetSize(int pixelSize);
  // Finds room for a w x h bitmap; returns the page and the top-left corner.
  Texture& Allocate(int w, int h, int& x, int& y);

  std::unique_ptr<Impl> impl_;
  std::string name_;
  std::vector<std::shared_ptr<Texture>> pages_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
