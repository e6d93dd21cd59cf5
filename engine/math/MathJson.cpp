// Reading and writing Color, Curve and Gradient as JSON values in content files.
// Relies on nlohmann::json; every malformed input becomes a MathJsonError, never a json error.
#include "engine/math/MathJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

namespace engine {

float FloatFromJson(const nlohmann::json& j) {
  if (!j.is_number()) throw MathJsonError("expected number");
  const auto value = j.get<double>();
  // Tested as a double, before narrowing: 1e39 is finite there but beyond float. The negated
  // comparison also rejects NaN.
  if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max())))
    throw MathJsonError("number out of range");
  return static_cast<float>(value);
}

namespace {

using nlohmann::json;

bool IsNumberArray(const json& j, std::size_t minSize, std::size_t maxSize) {
  if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
  for (const auto& element : j) {
    if (!element.is_number()) return false;
  }
  return true;
}

float Number(const json& j) {
  return FloatFromJson(j);
}

float Channel(const json& j) {
  auto value = Number(j);
  // Catches 0..255 values, the usual slip when copying colours out of a paint program.
  if (!(value >= 0.0f && value <= 1.0f)) throw MathJsonError("channel values must be within 0..1");
  return value;
}

float KeyTime(const json& j) {
  auto value = Number(j);
  if (!(value >= 0.0f && value <= 1.0f)) throw MathJsonError("key times must be within 0..1");
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color ColorFromHex(const std::string& text) {
  constexpr const char* kMessage = "expected color string \"#RRGGBB\" or \"#RRGGBBAA\"";
  // Only lengths 7 and 9 pass, so the digits after '#' form whole pairs and the loop below never
  // reads past the end.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') throw MathJsonError(kMessage);
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // With 7 characters the pairs start at 1, 3 and 5 and the loop stops at i = 3, leaving alpha at
  // its preset 1. With 9, a fourth pair at 7 replaces it.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    int high = HexDigit(text[i * 2 + 1]);
    int low = HexDigit(text[i * 2 + 2]);
    if (high < 0 || low < 0) throw MathJsonError(kMessage);
    // "80" is 8 * 16 + 0 = 128, giving about 0.502; dividing by 255 makes "FF" exactly 1.
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

// JSON numbers cannot be infinite, so stepped tangents travel as strings.
float Tangent(const json& j) {
  if (j.is_number()) return Number(j);
  // Comparing a json value of another type with a string is simply false, so null, arrays and
  // objects fall through to the throw.
  if (j == "inf") return INFINITY;
  if (j == "-inf") return -INFINITY;
  throw MathJsonError("expected tangent to be a number, \"inf\" or \"-inf\"");
}

json TangentToJson(float tangent) {
  if (std::isinf(tangent)) return tangent > 0.0f ? "inf" : "-inf";
  return tangent;
}

// Null means the field is absent; a field present with the value null is not an array and throws.
// The pointer refers into j, so it is valid only while j lives unchanged.
const json* OptionalArray(const json& j, const char* name) {
  auto it = j.find(name);
  if (it == j.end()) return nullptr;
  if (!it->is_array()) throw MathJsonError(std::string("expected \"") + name + "\" to be an array");
  return &*it;
}

}  // namespace

Color ColorFromJson(const json& j) {
  if (j.is_string()) return ColorFromHex(j.get<std::string>());
  if (!IsNumberArray(j, 3, 4)) throw MathJsonError("expected array of 3 or 4 numbers");
  float a = j.size() == 4 ? Channel(j[3]) : 1.0f;
  return {Channel(j[0]), Channel(j[1]), Channel(j[2]), a};
}

json ToJson(const Color& c) {
  return json::array({c.r, c.g, c.b, c.a});
}

Curve CurveFromJson(const json& j) {
  if (j.is_number()) return Curve::Constant(Number(j));
  if (!j.is_object()) throw MathJsonError("expected number or object with \"keys\" array");
  auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array()) {
    throw MathJsonError("expected number or object with \"keys\" array");
  }
  Curve curve;
  for (const auto& key : *keys) {
    // The size is tested before key[0] and key[1] are touched. Tangents are left out of this check
    // because they may be strings; Tangent judges them.
    bool shapeOk = key.is_array() && (key.size() == 2 || key.size() == 4) && key[0].is_number() &&
                   key[1].is_number();
    if (!shapeOk) {
      throw MathJsonError("expected key [time, value] or [time, value, inTangent, outTangent]");
    }
    // Curve times and values may be any number in float range, unlike gradient times, which
    // KeyTime limits to 0..1.
    Keyframe frame{Number(key[0]), Number(key[1]), 0.0f, 0.0f};
    if (key.size() == 4) {
      frame.inTangent = Tangent(key[2]);
      frame.outTangent = Tangent(key[3]);
    }
    // AddKey puts a key after others with the same time, so keys sharing a time keep their file
    // order.
    curve.AddKey(frame);
  }
  return curve;
}

json ToJson(const Curve& curve) {
  json keys = json::array();
  for (const Keyframe& key : curve.keys()) {
    // One non-zero tangent is enough to need the long form, since the reader accepts two or four
    // elements but not three.
    if (key.inTangent == 0.0f && key.outTangent == 0.0f) {
      keys.push_back({key.time, key.value});
    } else {
      keys.push_back(
          {key.time, key.value, TangentToJson(key.inTangent), TangentToJson(key.outTangent)});
    }
  }
  return {{"keys", std::move(keys)}};
}

Gradient GradientFromJson(const json& j) {
  if (!j.is_object()) throw MathJsonError("expected object with \"colors\" and \"alphas\" arrays");
  Gradient gradient;
  if (const json* colors = OptionalArray(j, "colors")) {
    for (const auto& key : *colors) {
      if (!IsNumberArray(key, 4, 4)) throw MathJsonError("expected color key [time, r, g, b]");
      // The file puts time first, AddColorKey last: [0.5, 1, 0, 0] is red at 0.5. The
      // three-channel Color gets alpha 1.
      gradient.AddColorKey({Channel(key[1]), Channel(key[2]), Channel(key[3])}, KeyTime(key[0]));
    }
  }
  if (const json* alphas = OptionalArray(j, "alphas")) {
    for (const auto& key : *alphas) {
      if (!IsNumberArray(key, 2, 2)) throw MathJsonError("expected alpha key [time, alpha]");
      gradient.AddAlphaKey(Channel(key[1]), KeyTime(key[0]));
    }
  }
  return gradient;
}

json ToJson(const Gradient& gradient) {
  json colors = json::array();
  for (const auto& key : gradient.colorKeys()) {
    colors.push_back({key.time, key.color.r, key.color.g, key.color.b});
  }
  json alphas = json::array();
  for (const auto& key : gradient.alphaKeys()) alphas.push_back({key.time, key.alpha});
  // Both lists are written even when empty, which reads back the same as leaving them out.
  return {{"colors", std::move(colors)}, {"alphas", std::move(alphas)}};
}

}  // namespace engine
