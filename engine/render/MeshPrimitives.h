// Generated meshes: cube, quad, sphere, cylinder and torus, each fitting a unit
// box around the origin, plus the JSON form (".mesh" files) that names one with
// its parameters. Relies on Mesh; faces wound clockwise from outside (left-handed).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/render/Mesh.h"

namespace engine {

class MeshPrimitives {
 public:
  // Edge 1, centred.
  static Mesh Cube();
  // 1 x 1 in the x-y plane, facing -z (towards a camera at the default pose looking along +z).
  static Mesh Quad();
  static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Axis along y, height 1.
  static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
  // Axis along z, so the hole faces a camera looking along +z.
  static Mesh Torus(float radius = 0.4f, float tube = 0.1f, int segments = 32, int sides = 12);

  // {"shape": "torus", "radius": 0.4, "tube": 0.1, "segments": 32, "sides": 12};
  // throws ContentError naming fileName on unknown shapes or fields.
  static Mesh FromJson(const nlohmann::json& j, const std::string& fileName);
  // "Cube", "Quad", "Sphere", "Cylinder", "Torus" with default parameters; false for other names.
  static bool ByName(const std::string& name, Mesh& out);
};

}  // namespace engine
