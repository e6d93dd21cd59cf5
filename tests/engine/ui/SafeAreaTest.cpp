// The safe area: edge controls move inside a notch's insets while backdrops still fill the
// screen, in either orientation; and the setting's text form. Relies on the UI test scene.
#include <gtest/gtest.h>

#include "UITestScene.h"

namespace aerolune::test {
namespace {

using engine::Canvas;
using engine::SafeInsets;

class SafeAreaTest : public UITest {
 protected:
  void TearDown() override { Canvas::SetSafeArea({}); }
};

// A screen as the game builds them: a root that fills the canvas, a backdrop filling the
// root, a pause button in the top-left corner, a counter in the bottom-right one, a strip
// along the top, and a panel whose children sit in a scaled frame.
TEST_F(SafeAreaTest, EdgeControlsKeepInsideTheInsetsAndBackdropsFillTheScreen) {
  auto& root = Element("Screen", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& backdrop =
      Element("Backdrop", &root.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& pause = Element("Pause", &root.gameObject(), {0, 0}, {0, 0}, {0, 0}, {20, 20}, {100, 100});
  auto& gems = Element("Gems", &root.gameObject(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 50});
  auto& strip = Element("Strip", &root.gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80});
  auto& scaled =
      Element("Scaled", &root.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  scaled.gameObject().transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  auto& inScaled =
      Element("InScaled", &scaled.gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});

  struct Case {
    const char* name;
    int width, height;
    SafeInsets insets;
    engine::UIRect pause, gems, strip;
  } cases[] = {
      // No insets: the layout of old, to the pixel.
      {"none 16:9", 1920, 1080, {}, {20, 20, 100, 100}, {1710, 1020, 200, 50}, {0, 0, 1920, 80}},
      // Sideways with the notch on the left and a gesture bar along the bottom.
      {"notch left 20:9",
       2400,
       1080,
       {90, 0, 0, 40},
       {110, 20, 100, 100},
       {2190, 980, 200, 50},
       {90, 0, 2310, 80}},
      // Upright with a notch at the top and the bar at the bottom .
      {"notch top 9:16",
       1080,
       1920,
       {0, 120, 0, 60},
       {20, 140, 100, 100},
       {870, 1800, 200, 50},
       {0, 120, 1080, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas::SetSafeArea(c.insets);
    // Scale 1 (the canvas scales for the safe part), so the rectangles read in screen pixels.
    canvas->referenceResolution = {c.width - c.insets.left - c.insets.right,
                                   c.height - c.insets.top - c.insets.bottom};
    Layout(c.width, c.height);
    ExpectRect(backdrop.screenRect(), 0, 0, static_cast<float>(c.width),
               static_cast<float>(c.height));
    ExpectRect(pause.screenRect(), c.pause.x, c.pause.y, c.pause.width, c.pause.height);
    ExpectRect(gems.screenRect(), c.gems.x, c.gems.y, c.gems.width, c.gems.height);
    ExpectRect(strip.screenRect(), c.strip.x, c.strip.y, c.strip.width, c.strip.height);
    // In a scaled frame the insets are not moved into its own units: it lays out as before.
    const float sx = c.width * 0.25f, sy = c.height * 0.25f;
    ExpectRect(inScaled.screenRect(), sx, sy, 50, 50);
  }
}

// The insets are screen pixels, and the canvas scales for what they leave: a safe part twice
// the reference size draws at scale 2, with a 100 pixel notch 50 units wide.
TEST_F(SafeAreaTest, InsetsAreScreenPixelsAndTheCanvasScalesForTheSafePart) {
  auto& pause = Element("Pause", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
  Canvas::SetSafeArea({100, 40, 0, 0});
  canvas->referenceResolution = {1870, 1060};
  Layout(3840, 2160);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  ExpectRect(pause.screenRect(), 100, 40, 200, 200);
}

TEST(SafeAreaText, ParsesFourInsetsAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<SafeInsets> expected;
  } cases[] = {
      {"0,0,0,0", SafeInsets{}},   {"90,0,12.5,40", SafeInsets{90, 0, 12.5f, 40}},
      {"", std::nullopt},          {"1,2,3", std::nullopt},
      {"1,2,3,4,5", std::nullopt}, {"1,2,3,-4", std::nullopt},
      {"1, 2,3,4", std::nullopt},  {"a,b,c,d", std::nullopt},
      {"1,2,3,nan", std::nullopt}, {"1,2,3,4px", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Canvas::ParseSafeArea(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace aerolune::test
