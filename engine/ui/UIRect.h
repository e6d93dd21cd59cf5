// UIRect: an axis-aligned rectangle in UI space (origin top left, y down), used
// for layout results in canvas units and in screen pixels. Relies on glm.
#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

struct UIRect {
  float x = 0.0f;  // left edge
  float y = 0.0f;  // top edge
  float width = 0.0f;
  float height = 0.0f;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so a tap on a button's border still lands on it.
  bool Contains(glm::vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  static UIRect FromMinMax(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

}  // namespace engine
