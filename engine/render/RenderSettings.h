// RenderSettings: the scene-wide look: linear fog and the ambient light. Read
// from a scene file's "renderSettings": {"fog": true, "fogColor": [r,g,b],
// "fogStart": 10, "fogEnd": 60, "ambient": [r,g,b]}. Relies on Color and nlohmann-json.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/math/Color.h"

namespace engine {

class RenderSettings {
 public:
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogStart = 0.0f;
  float fogEnd = 300.0f;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

  // The scene's settings, one of the engine's documented singletons (there is one
  // scene on screen at a time); loading a scene replaces them.
  static RenderSettings& Instance();

  // Replaces every value: fields absent from j take their defaults; null resets.
  // Throws ContentError naming fileName and the field.
  void Load(const nlohmann::json& j, const std::string& fileName);
  void Reset() { *this = RenderSettings(); }
};

}  // namespace engine
