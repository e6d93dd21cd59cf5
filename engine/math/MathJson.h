// Reading and writing Color, Curve and Gradient as JSON values in content files.
// Relies on nlohmann::json; errors carry only what is wrong, the caller adds where.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>

#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"

namespace engine {

// what() is a short description such as "expected array of 3 or 4 numbers", with no file name
// or field path: the content loader prefixes those.
class MathJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// [r, g, b], [r, g, b, a] (channels 0..1, alpha 1 when absent), "#RRGGBB" or "#RRGGBBAA".
// A JSON number as a float; MathJsonError when it is not a number or lies beyond float range
// (where it would turn silently into an infinity).
float FloatFromJson(const nlohmann::json& j);

Color ColorFromJson(const nlohmann::json& j);
// Always written as [r, g, b, a].
nlohmann::json ToJson(const Color& c);

// {"keys": [[time, value], [time, value, inTangent, outTangent], ...]} or a number for a
// constant curve. Two-element keys have flat tangents; a tangent may be "inf" or "-inf" for a
// stepped key, since JSON has no infinity.
Curve CurveFromJson(const nlohmann::json& j);
// Keys with both tangents 0 are written in the two-element form.
nlohmann::json ToJson(const Curve& curve);

// {"colors": [[time, r, g, b], ...], "alphas": [[time, a], ...]}, times and channels 0..1.
// Either list may be left out, meaning no keys of that kind.
Gradient GradientFromJson(const nlohmann::json& j);
nlohmann::json ToJson(const Gradient& gradient);

}  // namespace engine
