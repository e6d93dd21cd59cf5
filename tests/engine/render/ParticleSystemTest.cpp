// Particle simulation without any GPU: emission counts over time, bursts,
// looping, Stop letting live particles finish, pause, caps, motion and shapes.
// Relies on a live Scene driving LateUpdate with scaled time.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

// Steps a real scene frame by frame and compares particle counts, states and motion with values
// worked out by hand. The fixture gives each test a fresh scene with one emitter that is already
// playing but emits nothing by itself, so a test switches on only what it measures. Tests then
// either set a rate or bursts and run frames, or call Emit to get particles at once without a
// frame. Counts driven by a rate allow one particle of slack for rounding at frame edges.
class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    go_ = &scene_.CreateObject("Emitter");
    ps = &go_->AddComponent<ParticleSystem>();
    // A fixed seed keeps the random shapes repeatable from run to run.
    ps->randomSeed = 7;
    ps->emissionRate = 0.0f;
    // At 100 seconds this outlasts every run in these tests, so particles die only where a test
    // shortens it.
    ps->startLifetime = 100.0f;
    ps->startSpeed = 0.0f;
  }
  void Run(float seconds, float dt = 1.0f / 60.0f) {
    // Adding 0.5 rounds to the nearest frame count, so 1 second at 1/60 gives 60 frames even if
    // the division lands just below 60.
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) scene_.Frame(dt);
  }
  Scene scene_;
  GameObject* go_ = nullptr;
  ParticleSystem* ps = nullptr;
};

TEST_F(ParticleSystemTest, PlaysOnAwakeAndEmitsAtItsRate) {
  EXPECT_TRUE(ps->isPlaying());
  ps->emissionRate = 30.0f;
  Run(1.0f);
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  Run(0.5f);
  EXPECT_NEAR(ps->particleCount(), 45, 1);
}

TEST_F(ParticleSystemTest, WithoutPlayOnAwakeNothingHappensUntilPlay) {
  GameObject& other = scene_.CreateObject("Idle");
  // A component added to an active object starts playing at once, so the object stays inactive
  // until playOnAwake has been turned off.
  other.SetActive(false);
  ParticleSystem& idle = other.AddComponent<ParticleSystem>();
  idle.playOnAwake = false;
  idle.emissionRate = 50.0f;
  other.SetActive(true);
  Run(0.5f);
  EXPECT_FALSE(idle.isPlaying());
  EXPECT_EQ(idle.particleCount(), 0);
  idle.Play();
  Run(0.5f);
  EXPECT_NEAR(idle.particleCount(), 25, 1);
}

TEST_F(ParticleSystemTest, ScaledTimeDrivesTheSimulation) {
  ps->emissionRate = 40.0f;
  Time::SetTimeScale(0.5f);
  Run(1.0f);
  // Sixty frames at half speed advance the simulation by 0.5 s, and 0.5 × 40 = 20.
  EXPECT_NEAR(ps->particleCount(), 20, 1);
  // The scale is set through a static call and not on this scene, so it is put back before the
  // test ends.
  Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimeInEveryCycle) {
  ps->duration = 1.0f;
  ps->loop = true;
  // At 0.25 s only the first burst has fired, giving 5; at 0.75 s both have, giving 8. At 1.75 s
  // the second cycle has fired both again, giving 16.
  ps->bursts = {{0.0f, 5}, {0.5f, 3}};
  Run(0.25f);
  EXPECT_EQ(ps->particleCount(), 5);
  Run(0.5f);
  EXPECT_EQ(ps->particleCount(), 8);
  Run(1.0f);
  EXPECT_EQ(ps->particleCount(), 16);
}

TEST_F(ParticleSystemTest, OneShotStopsEmittingAfterItsDuration) {
  ps->loop = false;
  ps->duration = 1.0f;
  ps->emissionRate = 10.0f;
  ps->startLifetime = 0.25f;
  Run(0.9f);
  EXPECT_TRUE(ps->isPlaying());
  // At 1.1 s emission is over, but particles born just before 1.0 s live until about 1.25 s, so
  // the system is neither emitting nor stopped.
  Run(0.2f);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(ps->isStopped()) << "the last particles are still alive";
  Run(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinish) {
  ps->emissionRate = 20.0f;
  ps->startLifetime = 1.0f;
  Run(1.0f);
  const int alive = ps->particleCount();
  ASSERT_GT(alive, 15);
  ps->Stop();
  // Between Stop and the last particle's death, isPlaying and isStopped are both false.
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isStopped());
  Run(0.5f);
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_LT(ps->particleCount(), alive);
  // This brings the time since Stop to 1.1 s, longer than the 1 s lifetime, so even the youngest
  // particle is gone.
  Run(0.6f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->time(), 0.0f) << "playing a stopped system starts it over";
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
  ps->emissionRate = 10.0f;
  ps->startLifetime = 0.5f;
  Run(0.3f);
  const int before = ps->particleCount();
  const float t = ps->time();
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FALSE(ps->isPlaying());
  // The pause lasts four times the particle lifetime, so an unchanged count shows that ageing
  // freezes as well as emission.
  Run(2.0f);
  EXPECT_EQ(ps->particleCount(), before);
  EXPECT_FLOAT_EQ(ps->time(), t);
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Run(0.1f);
  // Only 0.1 s has run since Play, so a clock restarted from zero would still be below the 0.3 s
  // saved in t.
  EXPECT_GT(ps->time(), t);
}

TEST_F(ParticleSystemTest, ClearRemovesParticlesAndMaxParticlesCaps) {
  ps->maxParticles = 12;
  // Emit ignores the zero emission rate but not the cap, so 12 of the 50 requested particles
  // exist.
  ps->Emit(50);
  EXPECT_EQ(ps->particleCount(), 12);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying()) << "clearing does not stop emission";
}

TEST_F(ParticleSystemTest, GravityAndVelocityOverLifetimeMoveParticles) {
  ps->simulationSpace = SimulationSpace::World;
  ps->gravityModifier = 1.0f;
  ps->velocityOverLifetime = {1.0f, 0.0f, 0.0f};
  ps->velocityOverLifetimeZ = Curve::Constant(2.0f);
  // A zero radius starts the particle at the origin, so its position equals its displacement.
  ps->shape.radius = 0.0f;
  ps->Emit(1);
  // A simple per-frame integration step drifts by about 9.81 × dt / 2 over one second: 0.02 at
  // 1/240, within the 0.05 tolerance below, but 0.08 at 1/60.
  Run(1.0f, 1.0f / 240.0f);
  const Particle& p = ps->particles().at(0);
  EXPECT_NEAR(p.velocity.y, -9.81f, 1e-2f);
  EXPECT_NEAR(p.position.y, -9.81f / 2.0f, 0.05f);
  EXPECT_NEAR(p.position.x, 1.0f, 1e-3f);
  // The velocity vector has z = 0, so this movement comes from the separate z curve.
  EXPECT_NEAR(p.position.z, 2.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhenTheEmitterMoves) {
  struct Case {
    SimulationSpace space;
    float expectedWorldX;
  };
  for (const Case c : {Case{SimulationSpace::World, 0.0f}, Case{SimulationSpace::Local, 5.0f}}) {
    // Removes the previous case's particle so that index 0 is the one emitted below.
    ps->Clear();
    go_->transform().SetPosition({0, 0, 0});
    ps->simulationSpace = c.space;
    ps->shape.radius = 0.0f;
    ps->Emit(1);
    go_->transform().SetPosition({5, 0, 0});
    Run(0.1f);
    // Stored positions are in the simulation space, so both cases are converted to world space
    // before comparing. The local particle follows the emitter to x = 5 and the world one stays at
    // 0.
    const glm::vec3 world =
        ps->simulationToWorld() * glm::vec4(ps->particles().at(0).position, 1.0f);
    EXPECT_NEAR(world.x, c.expectedWorldX, 1e-4f) << static_cast<int>(c.space);
  }
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticles) {
  // With speed 1 the velocity is also the unit direction, so its z component is the cosine of the
  // angle to the emitter's axis.
  ps->startSpeed = 1.0f;
  // A cone of angle 0 from a point fires straight along the emitter's +z.
  ps->shape = {ParticleShapeType::Cone, 0.0f, 0.0f, nullptr};
  ps->Emit(20);
  for (const Particle& p : ps->particles()) EXPECT_NEAR(p.velocity.z, 1.0f, 1e-4f);
  // The loops check every live particle, so those of the previous shape must go before the next
  // one is set.
  ps->Clear();
  // A cone keeps directions within its angle.
  ps->shape = {ParticleShapeType::Cone, 0.0f, 30.0f, nullptr};
  ps->Emit(200);
  for (const Particle& p : ps->particles())
    EXPECT_GE(p.velocity.z, std::cos(glm::radians(30.0f)) - 1e-4f);
  ps->Clear();
  // A sphere fills its ball and heads outwards.
  ps->shape = {ParticleShapeType::Sphere, 2.0f, 0.0f, nullptr};
  ps->Emit(200);
  for (const Particle& p : ps->particles()) {
    EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
    EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
    // A non-negative dot product means the particle does not head back towards the centre; the
    // small margin covers rounding.
    EXPECT_GE(glm::dot(p.position, p.velocity), -1e-5f);
  }
  ps->Clear();
  // A mesh surface: every particle sits on a face of the unit cube.
  ps->shape = {ParticleShapeType::Mesh, 1.0f, 0.0f, std::make_shared<Mesh>(MeshPrimitives::Cube())};
  ps->Emit(200);
  for (const Particle& p : ps->particles()) {
    const glm::vec3 a = glm::abs(p.position);
    // On the surface of a cube spanning -0.5 to 0.5, the largest absolute coordinate is 0.5,
    // whichever face was picked.
    EXPECT_NEAR(std::max({a.x, a.y, a.z}), 0.5f, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
  ps->shape = {ParticleShapeType::Sphere, 1.0f, 0.0f, nullptr};
  ps->Emit(5);
  GameObject& other = scene_.CreateObject("Twin");
  ParticleSystem& twin = other.AddComponent<ParticleSystem>();
  twin.randomSeed = 7;
  twin.shape = ps->shape;
  twin.Emit(5);
  // Positions are compared exactly: both systems make their first five particles from the same
  // seed and shape, so no tolerance is needed.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(twin.particles()[i].position, ps->particles()[i].position);
}

}  // namespace
}  // namespace engine
