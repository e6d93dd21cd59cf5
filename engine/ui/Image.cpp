// Image geometry: simple, nine-sliced and filled quads, and the radial fan.
// Relies on the last layout's screen rectangle.
#include "engine/ui/Image.h"

#include "engine/content/Fields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace engine {

// The quoted names are the ones content uses, so changing one breaks existing content, while
// renaming the member behind it does not.
void Image::Describe(Fields<Image>& f) {
  DescribeGraphic(f);
  f.asset("sprite", &Image::sprite)
      .value("imageType", &Image::type)  // "type" names the component in content
      .value("preserveAspect", &Image::preserveAspect)
      .value("border", &Image::border)
      .value("borderScale", &Image::borderScale)
      .value("fillCenter", &Image::fillCenter)
      .value("fillMethod", &Image::fillMethod)
      .value("fillAmount", &Image::fillAmount)
      .value("fillClockwise", &Image::fillClockwise)
      .value("fillOrigin", &Image::fillOrigin);
}

// Picks the geometry for the image type from the rectangle of the last layout. An element with no
// RectTransform, no visible colour or no area adds nothing.
void Image::Populate(UIMeshBuilder& out) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const UIRect r = rt->screenRect();
  const Color color = DrawColor();
  // The helpers rely on a positive size: Simple divides by r.height and Radial by r.size().
  if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  // The texture goes in before any geometry because the quads and triangles carry none of their
  // own.
  out.SetTexture(sprite.get());
  switch (type) {
    case ImageType::Simple:
      Simple(out, r, color.ToVec4());
      break;
    case ImageType::Sliced:
      Sliced(out, r, color.ToVec4());
      break;
    case ImageType::Filled:
      Filled(out, r, color.ToVec4());
      break;
  }
}

// With preserveAspect the quad shrinks along one axis and is centred there. A 200x100 sprite
// (aspect 2) in a 300x100 rectangle becomes 200 wide, moved 50 to the right; in a 100x100 one it
// becomes 50 high, moved 25 down.
void Image::Simple(UIMeshBuilder& out, const UIRect& r, glm::vec4 c) {
  UIRect shown = r;
  if (preserveAspect && sprite && sprite->width() > 0 && sprite->height() > 0) {
    const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    if (r.width / r.height > aspect) {
      shown.width = r.height * aspect;
      shown.x = r.x + (r.width - shown.width) * 0.5f;
    } else {
      shown.height = r.width / aspect;
      shown.y = r.y + (r.height - shown.height) * 0.5f;
    }
  }
  out.AddQuad(shown.min(), shown.max(), {0.0f, 0.0f}, {1.0f, 1.0f}, c);
}

// Lays four grid lines on each axis and draws up to nine cells between them. Without a sprite
// there are no corners to keep, so one plain quad does.
void Image::Sliced(UIMeshBuilder& out, const UIRect& r, glm::vec4 c) {
  if (!sprite) {
    Simple(out, r, c);
    return;
  }
  const glm::vec2 texSize(static_cast<float>(sprite->width()),
                          static_cast<float>(sprite->height()));
  const glm::vec2 scale = rectTransform()->screenScale() * borderScale;
  // Border widths on screen: left, top, right, bottom.
  glm::vec4 b(border.x * scale.x, border.y * scale.y, border.z * scale.x, border.w * scale.y);
  // Borders too wide for the rectangle shrink by one common factor, keeping their proportion. Left
  // 30 and right 30 in a width of 40 give k = 2/3, so both become about 20 and the middle column
  // vanishes.
  if (b.x + b.z > r.width && b.x + b.z > 0) {
    const float k = r.width / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > r.height && b.y + b.w > 0) {
    const float k = r.height / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  const std::array<float, 4> xs = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
  const std::array<float, 4> ys = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
  // Texture lines come from the unscaled border, so a shrunk corner still shows its whole part of
  // the sprite. A border of 16 on a 64-pixel sprite puts the lines at 0.25 and 0.75.
  const std::array<float, 4> us = {0.0f, border.x / texSize.x, 1.0f - border.z / texSize.x, 1.0f};
  const std::array<float, 4> vs = {0.0f, border.y / texSize.y, 1.0f - border.w / texSize.y, 1.0f};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      // Cells without area are dropped. With a zero border only the middle cell is left, which
      // makes one stretched quad.
      if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
      out.AddQuad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                  {us[col + 1], vs[row + 1]}, c);
    }
}

// Cuts the rectangle and the texture range by the same share, so a bar uncovers its sprite instead
// of squeezing it.
void Image::Filled(UIMeshBuilder& out, const UIRect& r, glm::vec4 c) {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  glm::vec2 mn = r.min(), mx = r.max();
  glm::vec2 uvMin(0.0f), uvMax(1.0f);
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // From the right, a width of 200 at amount 0.25 keeps the last 50 pixels and texture from
      // 0.75 to 1. Origins other than Right grow from the left, the default Top included.
      if (fillOrigin == FillOrigin::Right) {
        mn.x = mx.x - r.width * amount;
        uvMin.x = 1.0f - amount;
      } else {
        mx.x = mn.x + r.width * amount;
        uvMax.x = amount;
      }
      break;
    case FillMethod::Vertical:
      // Likewise, origins other than Top grow from the bottom, which is the larger y on screen.
      if (fillOrigin == FillOrigin::Top) {
        mx.y = mn.y + r.height * amount;
        uvMax.y = amount;
      } else {
        mn.y = mx.y - r.height * amount;
        uvMin.y = 1.0f - amount;
      }
      break;
    case FillMethod::Radial360:
      Radial(out, r, c);
      // The fan is complete here; going on to AddQuad would cover it with the full rectangle.
      return;
  }
  out.AddQuad(mn, mx, uvMin, uvMax, c);
}

// A fan from the centre to the rectangle's border, swept from the origin's
// direction through amount x 360 degrees; angles are measured on screen from
// straight up, clockwise, so the sweep covers exactly the filled share of the
// rectangle's outline.
void Image::Radial(UIMeshBuilder& out, const UIRect& r, glm::vec4 c) {
  constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  const glm::vec2 centre = r.center();
  const glm::vec2 half = r.size() * 0.5f;
  float start = 0.0f;
  switch (fillOrigin) {
    case FillOrigin::Top:
      start = 0.0f;
      break;
    case FillOrigin::Right:
      start = 0.25f * kTurn;
      break;
    case FillOrigin::Bottom:
      start = 0.5f * kTurn;
      break;
    case FillOrigin::Left:
      start = 0.75f * kTurn;
      break;
  }
  const float sign = fillClockwise ? 1.0f : -1.0f;
  const float sweep = amount * kTurn;
  // Gives the outline point reached after sweeping s radians from the start. The ray stops at the
  // nearer of the two sides it faces: with half = (50, 20) at 45 degrees, t is the smaller of 70.7
  // and 28.3, so it meets the top edge at (20, -20) from the centre. The 1e-6 tests avoid dividing
  // by nearly zero when the ray runs along an axis.
  auto pointAt = [&](float s) {
    const float a = start + sign * s;
    const glm::vec2 d(std::sin(a), -std::cos(a));  // y down: up is -y
    float t = std::numeric_limits<float>::max();
    if (std::abs(d.x) > 1e-6f) t = std::min(t, half.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-6f) t = std::min(t, half.y / std::abs(d.y));
    return centre + d * t;
  };
  // The fan needs a stop at each corner it passes, since a triangle spanning a corner would cut it
  // off.
  std::vector<float> stops = {0.0f, sweep};
  for (glm::vec2 corner : {glm::vec2(half.x, -half.y), glm::vec2(half.x, half.y),
                           glm::vec2(-half.x, half.y), glm::vec2(-half.x, -half.y)}) {
    const float angle = std::atan2(corner.x, -corner.y);
    // Turns the corner's angle into a distance along the sweep, in 0 to one turn. In a square
    // swept clockwise from the top, the top-left corner is at -45 degrees and becomes 315. At
    // amount 0.5 only the corners at 45 and 135 fall inside, giving three triangles.
    float s = std::fmod(sign * (angle - start), kTurn);
    if (s < 0.0f) s += kTurn;
    if (s > 0.0f && s < sweep) stops.push_back(s);
  }
  // Corners were added after the end stop, in an order that depends on origin and direction, while
  // the loop below needs neighbours.
  std::sort(stops.begin(), stops.end());
  auto vertex = [&](glm::vec2 p) { return UIVertex{p, (p - r.min()) / r.size(), c}; };
  const UIVertex mid = vertex(centre);
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    if (stops[i + 1] - stops[i] <= 0.0f) continue;
    const UIVertex a = vertex(pointAt(stops[i]));
    const UIVertex b = vertex(pointAt(stops[i + 1]));
    // Anticlockwise stops run the other way round, so b and a swap to keep the same winding.
    if (fillClockwise)
      out.AddTriangle(mid, a, b);
    else
      out.AddTriangle(mid, b, a);
  }
}

}  // namespace engine
