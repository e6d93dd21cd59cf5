// Canvas scaling and RectTransform placement for a landscape and a portrait screen.
// Relies on the UI test scene.
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/PortraitLayout.h"

namespace aerolune::test {
namespace {

using engine::Canvas;

TEST(CanvasScale, BlendsWidthAndHeightGeometrically) {
  const glm::vec2 ref(1920, 1080);
  struct Case {
    glm::vec2 screen;
    float match, expected;
  } cases[] = {
      {{1920, 1080}, 0.5f, 1.0f},    {{1080, 1920}, 0.5f, 1.0f},    {{3840, 2160}, 0.5f, 2.0f},
      {{1080, 1920}, 0.0f, 0.5625f}, {{1080, 1920}, 1.0f, 1.7778f}, {{2400, 1080}, 1.0f, 1.0f},
      {{2400, 1080}, 0.0f, 1.25f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Canvas::ScaleFactor(c.screen, ref, c.match), c.expected, 1e-3f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// Placements whose expected rectangles are worked out by hand for each screen.
struct PlacementCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  engine::UIRect landscape, portrait;  // screen pixels at 1920x1080 and 1080x1920 (scale 1)
};

TEST_F(UITest, AnchorsAndPivotsPlaceRectanglesOnBothScreens) {
  const PlacementCase cases[] = {
      // A score label hung from the top-left corner by its own top-left.
      {"topLeft",
       {0, 0},
       {0, 0},
       {0, 0},
       {20, 30},
       {200, 50},
       {20, 30, 200, 50},
       {20, 30, 200, 50}},
      // Pinned to the bottom-right by its bottom-right corner, moved 10 up and left.
      {"bottomRight",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {100, 40},
       {1810, 1030, 100, 40},
       {970, 1870, 100, 40}},
      // Centred, 300 x 100, moved 50 down.
      {"centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 50},
       {300, 100},
       {810, 540, 300, 100},
       {390, 960, 300, 100}},
      // Full width strip along the top, 20 narrower on each side, 120 tall.
      {"topStrip",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 0},
       {-40, 120},
       {20, 0, 1880, 120},
       {20, 0, 1040, 120}},
      // Stretched both ways with a 10 unit margin.
      {"fill",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -20},
       {10, 10, 1900, 1060},
       {10, 10, 1060, 1900}},
      // Anchored to the right half; the pivot moves the offset's reference point.
      {"rightHalf",
       {0.5f, 0},
       {1, 1},
       {0, 0},
       {5, 0},
       {0, 0},
       {965, 0, 960, 1080},
       {545, 0, 540, 1920}},
  };
  for (const auto& c : cases)
    Element(c.name, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);

  for (bool portrait : {false, true}) {
    Layout(portrait ? 1080 : 1920, portrait ? 1920 : 1080);
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-4f);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (portrait ? " portrait" : " landscape"));
      const auto* rt = canvasObject->transform()
                           .Find(c.name)
                           ->gameObject()
                           .GetComponent<engine::RectTransform>();
      const engine::UIRect e = portrait ? c.portrait : c.landscape;
      ExpectRect(rt->screenRect(), e.x, e.y, e.width, e.height);
      ExpectRect(rt->rect(), -c.pivot.x * e.width, -c.pivot.y * e.height, e.width, e.height);
    }
  }
}

TEST_F(UITest, ChildrenFollowParentScaleAndCanvasScale) {
  // A 400 x 200 panel at the centre, scaled 0.5 about its pivot; its child
  // fills the right half of it.
  auto& panel =
      Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  panel.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  auto& half =
      Element("Half", &panel.gameObject(), {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Layout(3840, 2160);  // scale factor 2: the canvas is still 1920 x 1080 units
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f, 1e-4f);
  ExpectRect(panel.screenRect(), 1920 - 200, 1080 - 100, 400, 200);
  ExpectRect(half.screenRect(), 1920, 1080 - 100, 200, 200);
  ExpectRect(half.rect(), -100, -100, 200, 200);  // canvas units, unscaled
  EXPECT_NEAR(half.screenScale().x, 1.0f, 1e-4f);
}

TEST_F(UITest, InactiveElementsAreLeftOutAndObjectsWithoutRectFillTheirParent) {
  auto& panel = Element("Panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300});
  engine::GameObject& plain = scene.CreateObject("Plain", &panel.transform());
  auto& img = plain.AddComponent<engine::Image>();
  auto& hidden = Box("Hidden", nullptr, {0, 0}, {10, 10});
  hidden.gameObject().SetActive(false);
  Layout();
  ASSERT_NE(img.rectTransform(), nullptr);
  ExpectRect(img.rectTransform()->screenRect(), 100, 100, 300, 300);
  for (const auto& g : canvas->graphics()) EXPECT_NE(g.Get(), &hidden);
}

}  // namespace
}  // namespace aerolune::test

namespace aerolune::test {
namespace {

// An element with a second placement for portrait canvases takes the one for the canvas's
// shape at every layout, keeps what code did to it until the shape changes, and stays where
// it is once its PortraitLayout is disabled.
TEST_F(UITest, PortraitLayoutFollowsTheCanvasShape) {
  engine::RectTransform& rt =
      Element("Preview", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-470, 0}, {760, 760});
  auto& layout = rt.gameObject().AddComponent<engine::PortraitLayout>();
  layout.portrait.anchoredPosition = {0, -380};
  layout.portrait.sizeDelta = {620, 620};
  layout.portrait.localScale = {0.5f, 0.5f, 1.0f};  // about the pivot at (540, 580)

  struct Step {
    const char* what;
    int w, h;
    engine::UIRect expected;
  } steps[] = {
      {"landscape", 1920, 1080, {960 - 470 - 380, 540 - 380, 760, 760}},
      {"portrait", 1080, 1920, {540 - 155, 580 - 155, 310, 310}},
      {"portrait again", 1080, 1920, {540 - 155, 580 - 155, 310, 310}},
      {"landscape again", 1920, 1080, {960 - 470 - 380, 540 - 380, 760, 760}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Layout(s.w, s.h);
    ExpectRect(rt.screenRect(), s.expected.x, s.expected.y, s.expected.width, s.expected.height);
  }

  // Moved by code while portrait: the move holds until the canvas turns.
  Layout(1080, 1920);
  rt.anchoredPosition.x += 100;
  Layout(1080, 1920);
  EXPECT_NEAR(rt.screenRect().x, 540 - 155 + 100, 0.01f);
  Layout(1920, 1080);
  EXPECT_NEAR(rt.screenRect().x, 960 - 470 - 380, 0.01f);

  layout.SetEnabled(false);
  Layout(1080, 1920);
  EXPECT_NEAR(rt.screenRect().width, 760, 0.01f);
}

}  // namespace
}  // namespace aerolune::test
