// Particle emission and simulation on the CPU.
// Relies on Transform for the emitter's pose, Time for scaled frame time and Random.
#include "engine/render/ParticleSystem.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "engine/content/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Keeps a list of live particles and advances it in LateUpdate unless paused. Simulate first ages,
// moves and removes what exists, then walks the emission clock time_ through the step; bursts and
// the steady rate both go through Emit to EmitOne. EmitOne picks a start point and heading from
// the shape and stores them in simulation space. ColorOf and SizeOf derive the drawn look from a
// particle's age without changing it.
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 2.0f * glm::pi<float>();
}  // namespace

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
  f.value("duration", &ParticleSystem::duration)
      .value("loop", &ParticleSystem::loop)
      .value("playOnAwake", &ParticleSystem::playOnAwake)
      .value("startLifetime", &ParticleSystem::startLifetime)
      .value("startSpeed", &ParticleSystem::startSpeed)
      .value("startSize", &ParticleSystem::startSize)
      .value("startColor", &ParticleSystem::startColor)
      .value("gravityModifier", &ParticleSystem::gravityModifier)
      .value("simulationSpace", &ParticleSystem::simulationSpace)
      .value("maxParticles", &ParticleSystem::maxParticles)
      .value("emissionRate", &ParticleSystem::emissionRate)
      .value("bursts", &ParticleSystem::bursts)
      .value("shape", &ParticleSystem::shape)
      .value("velocityOverLifetime", &ParticleSystem::velocityOverLifetime)
      .value("velocityOverLifetimeX", &ParticleSystem::velocityOverLifetimeX)
      .value("velocityOverLifetimeY", &ParticleSystem::velocityOverLifetimeY)
      .value("velocityOverLifetimeZ", &ParticleSystem::velocityOverLifetimeZ)
      .value("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .value("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .asset("material", &ParticleSystem::material)
      .value("blend", &ParticleSystem::blend)
      .value("randomSeed", &ParticleSystem::randomSeed);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::LateUpdate() {
  if (!paused_) Simulate(Time::deltaTime());
}

void ParticleSystem::Play() {
  // Only the flag is cleared, so time_ and emitDebt_ carry on from where the cycle was paused.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (!emitting_) {
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    emitting_ = true;
    // Room for what one lifetime of emission keeps alive, so that a trail does not grow
    // its list step by step over the first lifetime of every run.
    particles_.reserve(SteadyCount());
    // Bursts at time 0 belong to the first step, which covers [0, dt).
  }
}

void ParticleSystem::Pause() {
  paused_ = true;
}

size_t ParticleSystem::SteadyCount() const {
  // At 10 per second and a lifetime of 5 seconds this gives 50 + 1 = 51, before bursts are added
  // and maxParticles caps the sum.
  double count = std::ceil(std::max(emissionRate, 0.0f) * std::max(startLifetime, 1e-4f)) + 1.0;
  for (const ParticleBurst& b : bursts) count += std::max(b.count, 0);
  return static_cast<size_t>(std::min(count, static_cast<double>(std::max(maxParticles, 0))));
}

void ParticleSystem::Stop() {
  emitting_ = false;
  // Without this a system stopped while paused would never be simulated, and its live particles
  // would not age out.
  paused_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::EnsureRandom() {
  // Seeding happens once, at the first particle; a randomSeed changed after that has no effect.
  if (seeded_) return;
  random_.Seed(randomSeed != 0 ? randomSeed : Random::Shared().Next());
  seeded_ = true;
}

glm::mat4 ParticleSystem::simulationToWorld() const {
  return simulationSpace == SimulationSpace::Local ? transform().localToWorldMatrix()
                                                   : glm::mat4(1.0f);
}

glm::vec3 ParticleSystem::VelocityOverLifetime(float t) const {
  glm::vec3 v = velocityOverLifetime;
  if (velocityOverLifetimeX.Length()) v.x += velocityOverLifetimeX.Evaluate(t);
  if (velocityOverLifetimeY.Length()) v.y += velocityOverLifetimeY.Evaluate(t);
  if (velocityOverLifetimeZ.Length()) v.z += velocityOverLifetimeZ.Evaluate(t);
  return v;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  return p.color * colorOverLifetime.Evaluate(p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  if (!sizeOverLifetime.Length()) return p.size;
  return p.size * sizeOverLifetime.Evaluate(p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f);
}

void ParticleSystem::EmitOne() {
  // A particle over the limit is dropped, not postponed, because Simulate has already taken it off
  // emitDebt_.
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  EnsureRandom();
  glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
  switch (shape.type) {
    case ParticleShapeType::Sphere: {
      const float z = random_.Range(-1.0f, 1.0f);
      const float a = random_.Range(0.0f, kTwoPi);
      const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = {r * std::cos(a), r * std::sin(a), z};
      // The cube root spreads particles evenly through the volume: a draw of 0.125 lands at half
      // the radius, which encloses an eighth of the ball.
      pos = dir * shape.radius * std::cbrt(random_.Value());
      break;
    }
    case ParticleShapeType::Cone: {
      const float angle = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f));
      const float azimuth = random_.Range(0.0f, kTwoPi);
      float tilt;
      if (shape.radius > 1e-4f) {
        const float f = std::sqrt(random_.Value());  // uniform over the disc
        pos = glm::vec3(std::cos(azimuth), std::sin(azimuth), 0.0f) * (f * shape.radius);
        // The lean grows with distance from the centre, so at 25 degrees a particle halfway out
        // tilts 12.5 and one on the rim the full 25.
        tilt = f * angle;
      } else {
        tilt =
            std::acos(1.0f - random_.Value() * (1.0f - std::cos(angle)));  // uniform over the cap
      }
      dir = {std::sin(tilt) * std::cos(azimuth), std::sin(tilt) * std::sin(azimuth),
             std::cos(tilt)};
      break;
    }
    case ParticleShapeType::Mesh: {
      const Mesh* m = shape.mesh.get();
      // With no mesh or no triangles the particle starts at the emitter's origin, heading along
      // +z.
      if (!m || m->triangleCount() == 0) break;
      const size_t t = m->TriangleAtArea(random_.Value());
      float u = random_.Value(), v = random_.Value();
      // Folds the outer half of the parallelogram back onto the triangle, keeping the spread even:
      // (0.8, 0.6) becomes (0.2, 0.4).
      if (u + v > 1.0f) {
        u = 1.0f - u;
        v = 1.0f - v;
      }
      const MeshVertex& a = m->vertices[m->indices[t * 3]];
      const MeshVertex& b = m->vertices[m->indices[t * 3 + 1]];
      const MeshVertex& c = m->vertices[m->indices[t * 3 + 2]];
      pos = a.position + (b.position - a.position) * u + (c.position - a.position) * v;
      const glm::vec3 n = a.normal * (1.0f - u - v) + b.normal * u + c.normal * v;
      dir = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
      break;
    }
  }
  Particle p;
  p.velocity = dir * startSpeed;
  p.position = pos;
  // World particles take the emitter's pose once, at birth, so later movement leaves them behind;
  // local ones follow it through simulationToWorld().
  if (simulationSpace == SimulationSpace::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(pos);
    p.velocity = t.TransformDirection(p.velocity);
  }
  p.color = startColor;
  p.size = startSize;
  // The same floor as in SteadyCount; it keeps the division by lifetime in Simulate valid.
  p.lifetime = std::max(startLifetime, 1e-4f);
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Age and move the live particles first, so the newborn of this step start at age 0.
  glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  // Local particles turn with the emitter, so world-down is brought into its axes.
  if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.0f)
    gravity = transform().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    // Gravity builds up in p.velocity, while the over-lifetime part is added to this move only and
    // never accumulates. The ratio is clamped because the last step can overshoot the lifetime.
    p.position += (p.velocity + VelocityOverLifetime(std::min(p.age / p.lifetime, 1.0f))) * dt;
  }
  // Removing the dead before emitting frees their places under maxParticles for this step's
  // newborn.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  if (!emitting_) return;
  // A cycle of zero would make every step below zero long, and remaining would never shrink.
  const float cycle = std::max(duration, 1e-3f);
  float remaining = dt;
  while (remaining > 0.0f && emitting_) {
    if (time_ >= cycle) time_ = 0.0f;  // duration shortened while playing
    // Steps are cut at the cycle's end: with a looping cycle of 5, time_ at 4.9 and dt 0.3, the
    // first pass covers 0.1 and the second 0.2 from the start.
    const float step = std::min(remaining, cycle - time_);
    const float from = time_, to = time_ + step;
    // The range includes its start but not its end, so a burst on the border of two steps fires
    // once.
    for (const ParticleBurst& b : bursts)
      if (b.time >= from && b.time < to) Emit(b.count);
    // Carries fractions of a particle between steps: at 10 per second and 0.016 s each step adds
    // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += std::max(emissionRate, 0.0f) * step;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    time_ = to;
    remaining -= step;
    // The tolerance lets a time_ that rounding left just short of the end still count as a
    // finished cycle.
    if (time_ >= cycle - 1e-6f) {
      if (loop) {
        time_ = 0.0f;
      } else {
        time_ = cycle;
        // Ends the loop too, so whatever is left of dt emits nothing.
        emitting_ = false;
      }
    }
  }
}

}  // namespace engine
