// A linear RGBA colour with float channels in 0..1, plus blending and HSV conversion.
// Relies on glm for the vector form handed to the renderer.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  // All zero, so a Color member left alone reads as "nothing drawn" rather than white.
  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f}; }
  static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f}; }
  static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f}; }

  // Exact comparison: colours come from data and arithmetic is not expected to round-trip.
  friend constexpr bool operator==(const Color&, const Color&) = default;

  // Tint: multiplies every channel, alpha included.
  friend constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  // Scales all four channels, so multiplying by 0.5 also halves the opacity.
  friend constexpr Color operator*(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
  }
  friend constexpr Color operator*(float k, const Color& c) { return c * k; }

  // Blends all four channels; t is clamped to 0..1 so callers can pass raw progress.
  static Color Lerp(const Color& from, const Color& to, float t);

  // h is a fraction of a full turn (0 = red, 1/3 = green, 2/3 = blue) and wraps;
  // s and v are clamped to 0..1. The result is opaque.
  static Color HSVToRGB(float h, float s, float v);
  // Returns (h, s, v) in 0..1 with the same hue convention; alpha is ignored.
  // Greys get hue 0 and black gets saturation 0.
  static glm::vec3 RGBToHSV(const Color& c);

  glm::vec4 ToVec4() const { return {r, g, b, a}; }
  static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

}  // namespace engine
