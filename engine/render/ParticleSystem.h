// ParticleSystem: particles simulated on the CPU with scaled time (headless
// too), drawn by the renderer as camera-facing quads. Emits `emissionRate` per
// second plus bursts for `duration` seconds, once or looping. Stop ends emission
// and lets live particles finish; Clear removes them.
// Relies on ParticleModules, Material and engine Random.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleModules.h"
#include "engine/render/Shader.h"

namespace engine {

template <typename T>
class Fields;

class ParticleSystem : public Behaviour {
 public:
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::White();
  float gravityModifier = 0.0f;  // times 9.81 m/s² downwards in world space
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;
  float emissionRate = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape;
  // Added to each particle's own velocity; the curves (over normalised age) add per axis when
  // keyed.
  glm::vec3 velocityOverLifetime{0.0f};
  Curve velocityOverLifetimeX, velocityOverLifetimeY, velocityOverLifetimeZ;
  Gradient colorOverLifetime;  // multiplies startColor; no keys = white
  Curve sizeOverLifetime;      // multiplies startSize; no keys = 1
  // Drawn with `material`, or with the built-in particle shader in `blend` mode when unset.
  std::shared_ptr<Material> material;
  BlendMode blend = BlendMode::Additive;
  uint64_t randomSeed = 0;  // 0 draws one from the shared random source

  static void Describe(Fields<ParticleSystem>& f);

  void OnEnable() override;
  void LateUpdate() override;

  // Starts (from the beginning when stopped) or resumes after Pause.
  void Play();
  void Pause();
  // Emission ends; live particles finish their lifetimes.
  void Stop();
  // Removes every live particle; emission goes on if playing.
  void Clear();
  // Advances the system by dt seconds (the frame does this with scaled time).
  void Simulate(float dt);
  // Emits count particles at once, playing or not.
  void Emit(int count);

  bool isPlaying() const { return emitting_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return emitting_; }
  // Not emitting, not paused and every particle gone.
  bool isStopped() const { return !emitting_ && !paused_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // Maps simulation space to world space (identity for world simulation).
  glm::mat4 simulationToWorld() const;
  // A particle's colour and size at its age, as drawn.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

 private:
  void EnsureRandom();
  void EmitOne();
  // About as many particles as steady emission keeps alive at once, at most maxParticles.
  size_t SteadyCount() const;
  glm::vec3 VelocityOverLifetime(float t) const;

  std::vector<Particle> particles_;
  Random random_{0};
  bool seeded_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
};

}  // namespace engine
