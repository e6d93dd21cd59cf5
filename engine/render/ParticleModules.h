// The parts of a particle system that content describes as records: where
// particles are born (shape), extra bursts, and the live particle itself.
// Relies on EnumNames for the words, Mesh for surface emitters and Fields.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/math/Color.h"
#include "engine/render/EnumNames.h"
#include "engine/render/Mesh.h"

namespace engine {

template <typename T>
class Fields;

enum class ParticleShapeType { Sphere, Cone, Mesh };
enum class SimulationSpace { Local, World };

template <>
struct EnumNames<ParticleShapeType> {
  static constexpr std::array<std::pair<ParticleShapeType, std::string_view>, 3> names{
      {{ParticleShapeType::Sphere, "sphere"},
       {ParticleShapeType::Cone, "cone"},
       {ParticleShapeType::Mesh, "mesh"}}};
};
template <>
struct EnumNames<SimulationSpace> {
  static constexpr std::array<std::pair<SimulationSpace, std::string_view>, 2> names{
      {{SimulationSpace::Local, "local"}, {SimulationSpace::World, "world"}}};
};

// "cone": from a disc of `radius` in the x-y plane, heading along +z within `angle` degrees
// (radius 0 is a point). "sphere": inside a ball of `radius`, heading outwards. "mesh": on the
// surface of `mesh`, heading along its normals.
struct ParticleShape {
  ParticleShapeType type = ParticleShapeType::Cone;
  float radius = 1.0f;
  float angle = 25.0f;
  std::shared_ptr<Mesh> mesh;

  static void Describe(Fields<ParticleShape>& f);
};

// `count` particles at `time` seconds into each cycle of the system.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;

  static void Describe(Fields<ParticleBurst>& f);
};

struct Particle {
  glm::vec3 position{0.0f};  // in the system's simulation space
  glm::vec3 velocity{0.0f};
  Color color = Color::White();
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

}  // namespace engine
