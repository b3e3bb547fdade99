/*
 * Drives particle systems through emission, ageing, shape and simulation space, mostly by calling
 * Simulate with fixed steps instead of running engine frames. MakeSystem supplies a stopped
 * system, the test sets its public fields, and Play or Emit then creates particles. Fields are set
 * before that call because speed, lifetime and shape are applied to particles as they are born.
 * The last test skips the helper to see the component start by itself and advance with the
 * engine's frames.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "support/TestEngine.h"

namespace {

using engine::ParticleSystem;

ParticleSystem* MakeSystem(test::TestEngine& e, bool play = false) {
  auto* go = e->CreateObject("Fx");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->Stop(true);  // created with playOnAwake: start each case from rest
  // Ten seconds outlasts the simulated time of the tests that keep this value (3.2 s at most), so
  // their counts show emission alone, with no deaths mixed in.
  ps->startLifetime = 10;
  if (play) ps->Play();
  return ps;
}

void Advance(ParticleSystem* ps, float seconds, float dt = 0.02f) {
  // The small margin keeps float rounding in t from adding a step: 1.0 s at 0.02 s should be 50
  // steps, even if the sum reaches only 0.99999.
  for (float t = 0; t < seconds - 1e-4f; t += dt) ps->Simulate(dt);
}

TEST(ParticleSystem, EmitsAtItsRateAndIsPlayingUntilStopped) {
  test::TestEngine e;
  ParticleSystem* ps = MakeSystem(e);
  ps->emissionRate = 50;
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Advance(ps, 1.0f);
  EXPECT_NEAR(ps->particleCount(), 50, 1);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  Advance(ps, 0.5f);
  EXPECT_NEAR(ps->particleCount(), 50, 1);  // no more emission; the live ones stay
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, BurstsFireEveryCycleAndANonLoopingSystemEnds) {
  test::TestEngine e;
  ParticleSystem* ps = MakeSystem(e);
  ps->emissionRate = 0;
  ps->duration = 1;
  ps->bursts = {{0, 5}, {0.5f, 3}};
  ps->Play();
  // The burst at time 0 fires inside Play, before any Simulate call.
  EXPECT_EQ(ps->particleCount(), 5);
  Advance(ps, 0.6f);
  EXPECT_EQ(ps->particleCount(), 8);
  Advance(ps, 0.6f);  // past 1 s: the cycle starts again with its first burst
  EXPECT_EQ(ps->particleCount(), 13);
  ps->looping = false;
  Advance(ps, 2.0f);
  EXPECT_FALSE(ps->isPlaying());
  // Looping is switched off 0.2 s into the second cycle, which still runs to its end: the burst at
  // 0.5 s adds 3 to the 13, and no third cycle begins.
  EXPECT_EQ(ps->particleCount(), 16);
}

TEST(ParticleSystem, ParticlesAgeMoveUnderGravityAndDie) {
  test::TestEngine e;
  ParticleSystem* ps = MakeSystem(e);
  ps->startLifetime = 1;
  ps->startSpeed = 0;
  ps->gravityModifier = 1;
  ps->startSize = 2;
  ps->endSizeMultiplier = 0;
  ps->Emit(1);
  Advance(ps, 0.5f);
  ASSERT_EQ(ps->particleCount(), 1);
  const engine::Particle& p = ps->particles()[0];
  EXPECT_LT(p.velocity.y, -4.5f);
  // Size runs from 2 at birth to 2 * 0 at death, so half-way through the 1 s lifetime it is about
  // 1.
  EXPECT_NEAR(p.size, 1.0f, 0.05f);
  EXPECT_NEAR(p.color.a, 0.5f, 0.05f);  // fades to the end colour's alpha 0
  Advance(ps, 0.6f);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, CapAtMaxParticlesAndReadOutIntoABuffer) {
  test::TestEngine e;
  ParticleSystem* ps = MakeSystem(e);
  ps->maxParticles = 20;
  ps->Emit(50);
  EXPECT_EQ(ps->particleCount(), 20);
  std::array<engine::Particle, 8> small;
  // The return value is the smaller of the buffer's size and the live count: 8 of 20 here, then 20
  // for the buffer of 32.
  EXPECT_EQ(ps->GetParticles(small), 8);
  std::array<engine::Particle, 32> big;
  EXPECT_EQ(ps->GetParticles(big), 20);
}

TEST(ParticleSystem, StartSpeedAndShapeSetTheVelocity) {
  test::TestEngine e;
  ParticleSystem* ps = MakeSystem(e);
  ps->startSpeed = 7;
  ps->shapeAngle = 0;
  ps->shapeRadius = 0;
  ps->Emit(3);
  // With no angle and no radius there is no spread left, so the particles leave straight along +Z
  // at exactly startSpeed.
  for (const auto& p : ps->particles())
    EXPECT_NEAR(glm::length(p.velocity - engine::Vec3(0, 0, 7)), 0, 1e-4f);
  ps->Clear();
  ps->shape = engine::ParticleShape::Sphere;
  ps->shapeRadius = 2;
  ps->Emit(20);
  for (const auto& p : ps->particles()) {
    EXPECT_NEAR(glm::length(p.velocity), 7, 1e-3f);
    // No Simulate call has run since Emit, so these are birth positions and must lie within the
    // sphere's radius.
    EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
  }
}

TEST(ParticleSystem, WorldSpaceParticlesStayBehindAMovingEmitter) {
  test::TestEngine e;
  for (auto space : {engine::SimulationSpace::Local, engine::SimulationSpace::World}) {
    ParticleSystem* ps = MakeSystem(e);
    ps->simulationSpace = space;
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    ps->transform().SetPosition({5, 0, 0});
    ps->Emit(1);
    ps->transform().SetPosition({50, 0, 0});
    ps->Simulate(0.01f);
    engine::Vec3 p = ps->particles()[0].position;
    // Local: stored relative to the emitter (moves with it); world: stays where it was born.
    EXPECT_EQ(p, space == engine::SimulationSpace::World ? engine::Vec3(5, 0, 0) : engine::Vec3(0))
        << static_cast<int>(space);
  }
}

TEST(ParticleSystem, PlaysOnAwakeAndRunsWithTheFrame) {
  test::TestEngine e;
  auto* ps = e->CreateObject("Fx")->AddComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying());
  ps->emissionRate = 60;
  e.Frames(30);
  EXPECT_NEAR(ps->particleCount(), 30, 2);
}

}  // namespace
