// What images and texts emit: radial fill coverage, nine-slice geometry,
// CJK glyph quads within their rectangle, rich text colours, the overlay, and
// that the committed font covers the game's texts.
// Relies on the UI test scene and the committed font in content/Fonts.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <set>

#include "UITestScene.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Resources.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace aerolune::test {
namespace {

using engine::UIDrawList;
using engine::UIVertex;

// Half the size of the cross product of two edges. The absolute value makes the order of the
// corners irrelevant: edges (400, 0) and (0, 300) give 60000 either way round.
float TriangleArea(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
  const glm::vec2 u = b.position - a.position, v = c.position - a.position;
  return 0.5f * std::abs(u.x * v.y - u.y * v.x);
}

// Reads the vertices as separate triangles, three at a time. Overlapping triangles count twice, so
// a total equal to the rectangle's area speaks against both gaps and overlaps. An empty list gives
// 0.
float Area(const UIDrawList& list) {
  float total = 0.0f;
  for (const auto& batch : list.batches)
    for (size_t i = 0; i + 2 < batch.vertices.size(); i += 3)
      total += TriangleArea(batch.vertices[i], batch.vertices[i + 1], batch.vertices[i + 2]);
  return total;
}

// Adds up over all batches, because the glyphs of one text may be spread over more than one. A
// quad is two triangles, so it counts as 6.
size_t VertexCount(const UIDrawList& list) {
  size_t n = 0;
  for (const auto& b : list.batches) n += b.vertices.size();
  return n;
}

// Checks the fill by its area, which does not depend on how the shape is cut into triangles.
TEST_F(UITest, RadialFillCoversItsShareOfTheRectangle) {
  auto& ring = Box("Ring", nullptr, {0, 0}, {400, 300});
  ring.type = engine::ImageType::Filled;
  ring.fillMethod = engine::FillMethod::Radial360;
  Layout();
  const float full = 400.0f * 300.0f;
  struct Case {
    float amount;
    bool clockwise;
    engine::FillOrigin origin;
  } cases[] = {{0.25f, true, engine::FillOrigin::Top},     {0.25f, false, engine::FillOrigin::Top},
               {0.5f, true, engine::FillOrigin::Left},     {0.1f, true, engine::FillOrigin::Top},
               {0.75f, false, engine::FillOrigin::Bottom}, {1.0f, true, engine::FillOrigin::Top},
               {0.0f, true, engine::FillOrigin::Top}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << (c.clockwise ? " cw" : " ccw"));
    ring.fillAmount = c.amount;
    ring.fillClockwise = c.clockwise;
    ring.fillOrigin = c.origin;
    // A new list for each case, so Area measures this fill alone.
    UIDrawList list;
    canvas->BuildDrawList(list);
    // Angles sweep the outline evenly only at quarter turns; in between, the
    // share of area follows the angle through the rectangle's corners.
    if (c.amount == 0.1f) {
      // 36 degrees from straight up: the ray meets the top edge at 150 * tan 36.
      const float x = 150.0f * std::tan(36.0f * 3.14159265f / 180.0f);
      // x is about 109, less than the half width of 200, so the ray does leave through the top
      // edge. The slice is one triangle of about 8173, where a plain tenth of the rectangle would
      // be 12000.
      EXPECT_NEAR(Area(list), 0.5f * x * 150.0f, 1.0f);
    } else {
      // A quarter is one quadrant of 200 x 150, or 30000. A half is split off by a line through
      // the centre, and an amount of 0 must leave no area at all.
      EXPECT_NEAR(Area(list), full * c.amount, 1.0f);
    }
  }
  // The quarter from the top clockwise is the top-right quadrant.
  ring.fillAmount = 0.25f;
  ring.fillClockwise = true;
  ring.fillOrigin = engine::FillOrigin::Top;
  UIDrawList list;
  canvas->BuildDrawList(list);
  // Area alone cannot tell which quadrant was filled, so the positions are checked too. y grows
  // downwards, so the upper half is y up to 540.
  for (const auto& v : list.batches.at(0).vertices) {
    EXPECT_GE(v.position.x, 960.0f - 0.01f);
    EXPECT_LE(v.position.y, 540.0f + 0.01f);
  }
}

TEST_F(UITest, SlicedImageKeepsCornersAndShrinksBordersToFit) {
  auto& panel = Box("Panel", nullptr, {0, 0}, {300, 100});
  // The pixel data is left empty: the geometry depends on the 64 x 64 size, and nothing is drawn.
  panel.sprite = std::make_shared<engine::Texture>(64, 64, std::vector<uint8_t>{});
  panel.type = engine::ImageType::Sliced;
  panel.border = {20, 20, 20, 20};
  Layout();
  UIDrawList list;
  canvas->BuildDrawList(list);
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, panel.sprite.get());
  // Three columns by three rows, each cell a quad of two triangles.
  EXPECT_EQ(list.batches[0].vertices.size(), 9u * 6u);
  EXPECT_NEAR(Area(list), 300.0f * 100.0f, 0.5f);
  // The top-left corner quad: 20 x 20 pixels showing the sprite's 20 x 20 corner.
  const UIVertex& tl = list.batches[0].vertices[0];
  const UIVertex& br = list.batches[0].vertices[2];
  EXPECT_NEAR(br.position.x - tl.position.x, 20.0f, 0.01f);
  EXPECT_NEAR(br.uv.x, 20.0f / 64.0f, 1e-4f);
  // A rectangle narrower than both borders splits the width between them.
  panel.rectTransform()->sizeDelta = {30, 100};
  // Leaving out the centre costs no area here, as that cell has zero width. The full 30 x 100 is
  // still covered.
  panel.fillCenter = false;
  Layout();
  // Emptied first, so that the narrow panel is measured without the wide one's quads.
  list.Clear();
  canvas->BuildDrawList(list);
  EXPECT_NEAR(Area(list), 30.0f * 100.0f, 0.5f);  // the middle column has no width left
}

TEST_F(UITest, RawImageShowsItsPartOfTheRenderTextureUnderGroupAlpha) {
  // Anchors and pivot are all at the top left, so the rectangle runs from (10, 20) to (210, 120).
  auto& rt = Element("Preview", nullptr, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100});
  auto& raw = rt.gameObject().AddComponent<engine::RawImage>();
  raw.texture = std::make_shared<engine::RenderTexture>(64, 32);
  // Left, top, width and height as shares of the texture: u runs from 0.25 to 0.25 + 0.5 = 0.75,
  // and v over the full height.
  raw.uvRect = {0.25f, 0.0f, 0.5f, 1.0f};
  raw.color = {1, 1, 1, 0.8f};
  // The group sits on the canvas object, above the image, so its alpha has to reach the image
  // through the hierarchy: 0.8 * 0.5 = 0.4.
  canvasObject->AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  Layout();
  UIDrawList list;
  canvas->BuildDrawList(list);
  ASSERT_EQ(list.batches.size(), 1u);
  // A batch keeps render textures and ordinary textures in separate fields, and here the ordinary
  // one must stay null.
  EXPECT_EQ(list.batches[0].renderTexture, raw.texture.get());
  EXPECT_EQ(list.batches[0].texture, nullptr);
  const auto& v = list.batches[0].vertices;
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0].position, glm::vec2(10, 20));
  EXPECT_EQ(v[0].uv, glm::vec2(0.25f, 0.0f));
  EXPECT_EQ(v[2].position, glm::vec2(210, 120));
  EXPECT_EQ(v[2].uv, glm::vec2(0.75f, 1.0f));
  EXPECT_NEAR(v[0].color.a, 0.4f, 1e-5f);
}

TEST_F(UITest, CjkTextPlacesGlyphQuadsInsideItsRectangle) {
  auto& rt = Element("Best", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 200});
  auto& text = rt.gameObject().AddComponent<engine::Text>();
  text.text = "最佳: 1234 游戏结束！点击开始";  // wraps: wider than the box at this size
  text.fontSize = 48;
  text.alignment = engine::TextAnchor::MiddleCenter;
  // Landscape, portrait and a doubled size. The rectangle and the glyphs must scale together, so
  // the text has to fit at each of them.
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1080, 1920}, std::pair{3840, 2160}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    Layout(w, h);
    // Read again after each layout, because the rectangle is in screen pixels and changes with the
    // screen size.
    const engine::UIRect r = rt.screenRect();
    const auto laid = text.LayoutGlyphs();
    // Decode counts characters, not bytes. The text has 18 and its two spaces emit no quad, which
    // leaves 16 glyphs.
    EXPECT_EQ(laid.glyphs.size(), engine::Utf8::Decode(text.text).size() - 2);  // two spaces
    EXPECT_GE(laid.lineCount, 2);
    for (const auto& g : laid.glyphs) {
      EXPECT_TRUE(r.Contains(g.min) && r.Contains(g.max))
          << "U+" << std::hex << static_cast<int>(g.codepoint) << " at " << g.min.x << ","
          << g.min.y;
      // Rules out collapsed quads, which would pass the check for lying inside the rectangle.
      EXPECT_GT(g.max.x - g.min.x, 2.0f);
    }
    // Closing punctuation never starts a line.
    for (size_t i = 1; i < laid.glyphs.size(); ++i) {
      if (laid.glyphs[i].codepoint == U'！') {
        // On the same line the mark lies to the right of the character before it. Moved to the
        // start of a new line, it would jump back to the left.
        EXPECT_GT(laid.glyphs[i].min.x, laid.glyphs[i - 1].min.x);
      }
    }
    UIDrawList list;
    canvas->BuildDrawList(list);
    // The draw list must hold the same glyphs as the layout, six vertices each: 16 glyphs make 96.
    EXPECT_EQ(VertexCount(list), laid.glyphs.size() * 6);
    for (const auto& b : list.batches) {
      ASSERT_NE(b.texture, nullptr);
      EXPECT_GT(b.texture->version(), 1u);  // glyphs were written into the atlas
    }
  }
}

// A label that would run past its box draws smaller, stays on one line and keeps its
// alignment; one that fits is left at its size.
TEST_F(UITest, ShrinkToFitKeepsALongLabelInsideItsBox) {
  auto& rt =
      Element("Caption", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60});
  auto& text = rt.gameObject().AddComponent<engine::Text>();
  text.fontSize = 40;
  text.wrap = false;
  text.alignment = engine::TextAnchor::MiddleCenter;
  // The leftmost and rightmost edge over all glyphs. The start values lie far outside any screen,
  // so the first glyph replaces both. Without glyphs they would come back unchanged, with lo above
  // hi.
  const auto extent = [](const engine::TextLayoutResult& laid) {
    float lo = 1e9f, hi = -1e9f;
    for (const auto& g : laid.glyphs) lo = std::min(lo, g.min.x), hi = std::max(hi, g.max.x);
    return std::pair{lo, hi};
  };
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1080, 1920}, std::pair{2400, 1080}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    Layout(w, h);
    const engine::UIRect r = rt.screenRect();
    // Texts are swapped without another Layout: the rectangle comes from the element's own size,
    // and LayoutGlyphs reads the current text when called.
    text.text = "Double gems for every ring you thread";
    text.shrinkToFit = false;
    const auto [wideLo, wideHi] = extent(text.LayoutGlyphs());
    // Shows that the label really is too long at its full size. Otherwise the checks after it
    // would pass without any shrinking.
    EXPECT_GT(wideHi - wideLo, r.width) << "the fixture must overflow without the shrink";
    text.shrinkToFit = true;
    const auto laid = text.LayoutGlyphs();
    const auto [lo, hi] = extent(laid);
    EXPECT_EQ(laid.lineCount, 1);
    EXPECT_GE(lo, r.x - 0.5f);
    EXPECT_LE(hi, r.x + r.width + 0.5f);
    // Keeps the shrink from overdoing it. In a box 300 pixels wide the text must end up wider than
    // 240 and at most about 301.
    EXPECT_GT(hi - lo, r.width * 0.8f) << "shrunk no further than it needs";
    EXPECT_NEAR((lo + hi) / 2, r.x + r.width / 2, 3.0f);
    text.text = "Score";
    // shrinkToFit is still on from the long label. The width is then taken again with it off, and
    // the two must be exactly equal.
    const auto [shortLo, shortHi] = extent(text.LayoutGlyphs());
    text.shrinkToFit = false;
    const auto [plainLo, plainHi] = extent(text.LayoutGlyphs());
    EXPECT_EQ(shortHi - shortLo, plainHi - plainLo);
  }
}

TEST_F(UITest, TextAlignmentAndRichTextColours) {
  // Anchored at the top left, so the box covers x 100 to 700 and y 100 to 200 on screen. The
  // limits below come from these edges.
  auto& rt = Element("Score", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {600, 100});
  auto& text = rt.gameObject().AddComponent<engine::RichText>();
  text.text = "分<color=#FF0000>12</color>";
  text.fontSize = 40;
  text.wrap = false;
  text.alignment = engine::TextAnchor::UpperRight;
  Layout();
  auto laid = text.LayoutGlyphs();
  // The colour tag is markup and yields no glyphs, which leaves one Chinese character and two
  // digits.
  ASSERT_EQ(laid.glyphs.size(), 3u);
  EXPECT_EQ(laid.glyphs[0].color, engine::Color::White());
  EXPECT_EQ(laid.glyphs[2].color, (engine::Color{1, 0, 0, 1}));
  // A few pixels of play, because a glyph's visible edge need not reach the edge of the space it
  // is given.
  EXPECT_NEAR(laid.glyphs.back().max.x, 700.0f, 6.0f);  // right-aligned
  EXPECT_GE(laid.glyphs[0].min.y, 100.0f);
  EXPECT_LT(laid.glyphs[0].min.y, 130.0f);  // upper row
  text.alignment = engine::TextAnchor::LowerLeft;
  // Another alignment needs a new glyph layout but no canvas layout, as the rectangle has not
  // moved.
  laid = text.LayoutGlyphs();
  EXPECT_NEAR(laid.glyphs.front().min.x, 100.0f, 6.0f);
  // One row of 40-pixel text in a box 100 high: at the bottom it starts at 140 or lower, while in
  // the upper row it started above 130.
  EXPECT_GE(laid.glyphs[0].min.y, 140.0f);  // lower row
  EXPECT_LE(laid.glyphs[0].max.y, 200.0f);
}

TEST_F(UITest, TextFieldsLoadFromJsonWithNamedEnums) {
  const auto doc = nlohmann::json::parse(R"([{
    "name": "Hud",
    "components": [{"type": "Canvas", "matchWidthOrHeight": 1}],
    "children": [{"name": "Gems", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "sizeDelta": [300, 80]},
      {"type": "Text", "text": "宝石 12", "font": "Fonts/NotoSansSC", "fontSize": 40,
       "alignment": "MiddleRight", "color": [1, 0.8, 0.2]},
      {"type": "Image", "imageType": "Filled", "fillAmount": 0.5, "fillOrigin": 2}
    ]}]}])");
  // Covers both ways to write an enum: alignment and imageType by name, fillOrigin by its number,
  // where 2 is Top.
  auto roots = engine::BuildObjects(scene, doc, "hud.json", "");
  auto* gems = roots.front()->transform().Find("Gems");
  auto* text = gems->gameObject().GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->alignment, engine::TextAnchor::MiddleRight);
  EXPECT_NE(text->font, nullptr);
  // The JSON does not mention raycastTarget, so this is the default: a text lets taps through to
  // what lies behind it.
  EXPECT_FALSE(text->raycastTarget);
  auto* image = gems->gameObject().GetComponent<engine::Image>();
  EXPECT_EQ(image->type, engine::ImageType::Filled);
  EXPECT_EQ(image->fillOrigin, engine::FillOrigin::Top);

  const auto bad = nlohmann::json::parse(
      R"([{"name": "X", "components": [{"type": "Text", "alignment": "Middle"}]}])");
  // Caught by hand, because the test looks inside the error and not just at its type. FAIL is
  // reached only if nothing was thrown.
  try {
    engine::BuildObjects(scene, bad, "bad.json", "");
    FAIL() << "no error";
  } catch (const engine::ContentError& e) {
    // The path leads to the exact value at fault, counting objects and components from 0.
    EXPECT_EQ(e.path(), "[0].components[0].alignment");
    // "Middle" is not a valid name, and the message must offer the valid ones, of which
    // MiddleCenter is one.
    EXPECT_NE(e.message().find("MiddleCenter"), std::string::npos);
  }
}

TEST_F(UITest, OverlayLabelsDrawAboveCanvasesForOneFrame) {
  auto& bg = Box("Background", nullptr, {0, 0}, {1920, 1080});
  (void)bg;
  // Labels wait in a list shared by the whole program, not in the scene. BuildFrame draws them
  // after the canvases and empties that list.
  engine::Overlay::Label({10, 10}, {300, 40}, "16.7 ms", engine::Color::Green(), 24);
  UIDrawList list;
  engine::Canvas::BuildFrame(scene, 1920, 1080, list);
  ASSERT_GE(list.batches.size(), 2u);
  // The plain box has no texture and the glyphs have one, so the texture tells which of the two a
  // batch belongs to.
  EXPECT_EQ(list.batches.front().texture, nullptr);         // the background first
  EXPECT_NE(list.batches.back().texture, nullptr);          // the label's glyphs last
  EXPECT_EQ(list.batches.back().vertices.size(), 6u * 6u);  // "16.7ms" without the space
  EXPECT_EQ(list.batches.back().vertices[0].color, engine::Color::Green().ToVec4());
  EXPECT_EQ(engine::Overlay::labelCount(), 0u);
  // The same list is passed again without clearing. A single batch shows that BuildFrame starts
  // the list afresh and that the label is gone.
  engine::Canvas::BuildFrame(scene, 1920, 1080, list);
  EXPECT_EQ(list.batches.size(), 1u);
}

// Every string value in content JSON and every fixed text must have glyphs in
// the committed font; when this fails, run tools/make_font/make_font.py.
TEST(FontCoverage, ContentTextHasGlyphs) {
  engine::RegisterUILoaders();
  auto font = engine::Font::Default();
  ASSERT_NE(font, nullptr);
  // A set, so each character is checked once and the missing ones are reported in code point
  // order.
  std::set<char32_t> chars;
  // Walks the JSON to any depth. Iterating an object gives its values, so keys are not collected,
  // and numbers, booleans and nulls are passed over. It is a std::function because the lambda has
  // to call itself.
  std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
    if (j.is_string())
      for (char32_t c : engine::Utf8::Decode(j.get<std::string>())) chars.insert(c);
    else if (j.is_array() || j.is_object())
      for (const auto& item : j) collect(item);
  };
  namespace fs = std::filesystem;
  const fs::path root = engine::Resources::Root();
  int tables = 0;  // every language's string table is among the texts
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.path().extension() == ".json") {
      collect(engine::ParseContentFile(entry.path().string(), entry.path().string()));
      // Counts the JSON files that lie directly in a folder named Strings. Without this count, a
      // wrong root or a moved folder would let the test pass with texts unread.
      if (entry.path().parent_path().filename() == "Strings") ++tables;
    }
  EXPECT_GE(tables, 2) << "the string tables under content/Strings were not read";
  const fs::path extra = root.parent_path() / "tools" / "make_font" / "extra_chars.txt";
  std::ifstream in(extra);
  ASSERT_TRUE(in) << extra;
  // Everything from '#' on is a remark. In a line without one, find returns npos and substr keeps
  // the whole line. '#' itself cannot be listed this way, but the loop below adds it.
  for (std::string line; std::getline(in, line);)
    for (char32_t c : engine::Utf8::Decode(line.substr(0, line.find('#')))) chars.insert(c);
  // The printable ASCII characters without the space, 0x21 to 0x7E, are required whether or not a
  // text uses them now.
  for (char32_t c = 0x21; c < 0x7F; ++c) chars.insert(c);
  std::string missing;
  for (char32_t c : chars)
    if (c > 0x20 && c != 0x3000 && !font->HasCharacter(c)) engine::Utf8::Append(missing, c);
  EXPECT_EQ(missing, "") << "characters missing from content/Fonts/NotoSansSC.otf";
}

}  // namespace
}  // namespace aerolune::test
