// Rigid bodies: gravity, impulses, explosions, kinematic motion, run-time additions, the step
// clock, and bad input.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace physics_test {
namespace {

// Drives rigid bodies through the physics world one step at a time and compares speeds and
// positions with values worked out by hand. The fixture's helpers make the volumes and bodies, and
// a step lasts 0.02 s, so 50 steps are one second. Forces given to a body are gathered and show in
// its velocity only after the next step, which is why the tests step before they check. Gravity is
// switched off wherever it would blur the result.
class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, DynamicBodyFallsUnderGravityAndWritesItsTransform) {
  BoxCollider* crate = Box("Crate", Vec3(0, 10, 0));
  Rigidbody* rb = Body(crate);
  Step(50);  // 1 s
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
  // The exact fall in one second is 4.905. Adding up 50 separate steps can differ by about 9.81 *
  // 0.02 / 2 = 0.098, so the tolerance is 0.15.
  EXPECT_NEAR(crate->transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
  rb->useGravity = false;
  // Turning gravity off does not stop a falling body. Its speed has to be cleared too before it
  // can hold its height.
  rb->SetVelocity(Vec3(0));
  const float y = crate->transform().position().y;
  Step(10);
  EXPECT_NEAR(crate->transform().position().y, y, 1e-4f);
}

TEST_F(BodyTest, ImpulsesChangeVelocityByTheirModes) {
  // Impulse divides by the mass: 10 / 5 = 2. VelocityChange ignores it: 10. Force also counts the
  // step length: 10 * 0.02 / 5 = 0.04. Acceleration uses the step length without the mass: 10 *
  // 0.02 = 0.2.
  struct Case {
    ForceMode mode;
    float mass;
    float expected;  // speed after one 0.02 s step from 10 units of push
  } cases[] = {{ForceMode::Impulse, 5, 2},
               {ForceMode::VelocityChange, 5, 10},
               {ForceMode::Force, 5, 0.04f},
               {ForceMode::Acceleration, 5, 0.2f}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Each crate stands 10 units further on, so the ones already moving do not disturb the next.
    Rigidbody* rb = Body(Box("Crate", Vec3(x += 10, 0, 0)), false, c.mass);
    rb->useGravity = false;
    rb->AddForce(Vec3(10, 0, 0), c.mode);
    EXPECT_EQ(rb->velocity().x, 0);  // gathered for the next step
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expected, c.expected * 1e-3f);
  }
}

TEST_F(BodyTest, AngularImpulseSpinsTheBody) {
  Rigidbody* rb = Body(Box("Booster", Vec3(0)), false, 5);
  rb->useGravity = false;
  // Without this, damping would slow the spin during the ten steps measured below.
  rb->angularDrag = 0;
  // The impulse of 1 divided by the inertia of 5/6 gives 1.2 radians per second.
  rb->AddTorque(Vec3(0, 1, 0), ForceMode::Impulse);
  Step();
  // A unit cube of mass 5 has an inertia of 5/6 about each axis.
  EXPECT_NEAR(rb->angularVelocity().y, 1.2f, 0.01f);
  const Quat before = rb->transform().rotation();
  Step(10);
  // Ten steps are 0.2 s, so the turn is 0.24 radians or about 13.75 degrees.
  EXPECT_NEAR(Angle(before, rb->transform().rotation()), 1.2f * 0.2f * kRad2Deg, 0.5f);
}

TEST_F(BodyTest, TenDebrisBoxesFlyAwayFromTheExplosion) {
  const Vec3 centre(0, 0, 0);
  std::vector<Rigidbody*> debris;
  for (int i = 0; i < 10; ++i) {
    const float a = i * 2 * kPi / 10;
    const Vec3 at(3 * std::cos(a), 0.5f + 0.2f * (i % 3), 3 * std::sin(a));
    // As a target's wreck does it: the body first, with its mass, the push, then the volume.
    GameObject* piece = Object("Piece", at);
    auto* rb = piece->AddComponent<Rigidbody>();
    rb->mass = 50;
    rb->useGravity = false;
    // The body has no volume yet at this point. The push must be kept until the step and must use
    // the mass set above, so the mass has to come first.
    rb->AddExplosionForce(1000, centre, 15, 0, ForceMode::Impulse);
    piece->AddComponent<BoxCollider>()->size = Vec3(0.5f);
    debris.push_back(rb);
  }
  // 25 steps are 0.5 s. The check below goes back by velocity * 0.5 to find where a piece started,
  // because the strength of the push depended on that distance.
  Step(25);
  for (Rigidbody* rb : debris) {
    const Vec3 pos = rb->transform().position();
    const Vec3 out = Normalized(pos - centre);
    EXPECT_GT(Distance(pos, centre), 3.5f);
    // 1000 N s at 3.0-3.1 of 15 fall off to about 800: 16 units per second, straight outwards.
    EXPECT_NEAR(glm::length(rb->velocity()), 1000 * (1 - glm::length(pos - rb->velocity() * 0.5f) / 15) / 50,
                1.0f);
    // The pieces start slightly above the centre, so straight outwards includes a small upward
    // part. The dot product allows a deviation of about 8 degrees.
    EXPECT_GT(glm::dot(Normalized(rb->velocity()), out), 0.99f);
  }
}

TEST_F(BodyTest, ExplosionForceFallsOffAndEndsAtItsRadius) {
  // The push falls off in a straight line, 10 * (1 - distance / radius): at 5 of 10 it is 5, at
  // 9.5 it is 0.5, and past the radius nothing. A radius of 0 means no falloff, so the full 10
  // arrives even at distance 50. At distance 0 there is no outward direction, yet the full speed
  // is still expected.
  struct Case {
    float distance, radius, expected;
  } cases[] = {{0, 10, 10}, {5, 10, 5}, {9.5f, 10, 0.5f}, {11, 10, 0}, {50, 0, 10}};
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // This line also moves z on by 100, and the explosion below uses the new z, so each piece is
    // level with its own centre and far from the others.
    Rigidbody* rb = Body(Sphere("Piece", Vec3(c.distance, 0, z += 100)));
    rb->useGravity = false;
    rb->AddExplosionForce(10, Vec3(0, 0, z), c.radius, 0, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(glm::length(rb->velocity()), c.expected, 1e-3f);
  }
}

TEST_F(BodyTest, RigidbodyAddedToAnObjectWithVolumesMakesThemMove) {
  BoxCollider* piece = Box("Piece", Vec3(0, 5, 0));
  auto* child = Object("Chunk", Vec3(1, 5, 0), &piece->transform())->AddComponent<SphereCollider>();
  Step(10);
  // Without a body the volumes are static, so the height must be exactly unchanged.
  EXPECT_EQ(piece->transform().position().y, 5);
  Rigidbody* rb = Body(piece);
  EXPECT_EQ(piece->attachedRigidbody(), rb);
  // The new body also takes over the volume on the child object, not only the one beside it.
  EXPECT_EQ(child->attachedRigidbody(), rb);
  Step(25);
  // Half a second of falling covers about 1.23 units, which leaves the piece near 3.77.
  EXPECT_LT(piece->transform().position().y, 4.0f);
  EXPECT_NEAR(child->transform().position().y, piece->transform().position().y, 0.05f);
  RaycastHit hit;  // the volumes travel with the body
  ASSERT_TRUE(world->Raycast(Vec3(1, 10, 0), -axis::kUp, hit, 20));
  EXPECT_EQ(hit.collider, child);
  EXPECT_NEAR(hit.point.y, child->transform().position().y + 0.5f, 0.01f);
  // Removing the body leaves them static where they are.
  engine->Destroy(rb);
  // Lets the removal take effect before the resting height is noted.
  Step();
  const float y = piece->transform().position().y;
  Step(10);
  EXPECT_EQ(piece->transform().position().y, y);
}

TEST_F(BodyTest, KinematicBodyPushesDynamicOnes) {
  Rigidbody* ball = Body(Sphere("Ball", Vec3(0)));
  ball->useGravity = false;
  BoxCollider* paddle = Box("Paddle", Vec3(-2, 0, 0), Vec3(1, 3, 3));
  // A kinematic body is moved by its transform, not by forces. The world has to work out its speed
  // from the move in each step, 0.1 in 0.02 s, for it to push the ball.
  Body(paddle, true);
  for (int i = 0; i < 20; ++i) {
    paddle->transform().Translate(Vec3(0.1f, 0, 0), Space::World);  // 5 units per second
    Step();
  }
  // The paddle travels 2 units, to x = 0, so its front face passes the place where the ball began.
  EXPECT_GT(ball->velocity().x, 1.0f);
  EXPECT_GT(ball->transform().position().x, 0.2f);
}

TEST_F(BodyTest, TimeScaleZeroAndStepZeroFreezeEveryBody) {
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 3; ++i) {
    Rigidbody* rb = Body(Box("Crate", Vec3(i * 3.0f, 10, 0)));
    rb->SetVelocity(Vec3(1, 2, 3));
    bodies.push_back(rb);
  }
  Step(5);
  auto snapshot = [&] {
    std::vector<Vec3> s;
    for (Rigidbody* rb : bodies) s.push_back(rb->transform().position());
    return s;
  };
  // The first round stops time by its scale and the second by the step length. Both must leave the
  // step count, the positions and the velocity exactly as they were.
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode == 0 ? "time scale 0" : "step length 0");
    const auto before = snapshot();
    const auto velocity = bodies[0]->velocity();
    const uint64_t steps = world->stepCount();
    if (mode == 0)
      engine->time().timeScale = 0;
    else
      engine->time().fixedDeltaTime = 0;
    engine.Frames(30);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(world->stepCount(), steps);
    world->PhysicsStep(0);  // a zero step passes no time either
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(bodies[0]->velocity(), velocity);
    // Both values are put back in either round, so the second round starts with time running.
    engine->time().timeScale = 1;
    engine->time().fixedDeltaTime = 0.02f;
    Step();
    // Motion must go on afterwards, which shows that the velocity was kept and not only the
    // position.
    EXPECT_NE(snapshot(), before);
  }
}

TEST_F(BodyTest, MovedByCodeTheBodyJumpsAndKeepsItsVelocity) {
  Rigidbody* rb = Body(Box("Crate", Vec3(0)));
  rb->useGravity = false;
  rb->SetVelocity(Vec3(0, 0, 5));
  Step();
  // Read as motion, 100 units in one step would be 5000 units per second. The body must take the
  // new place without gaining that speed.
  rb->transform().SetPosition(Vec3(100, 0, 0));
  Step();
  EXPECT_NEAR(rb->transform().position().x, 100, 1e-3f);
  // The jump set z to 0, and one step at speed 5 adds 5 * 0.02 = 0.1.
  EXPECT_NEAR(rb->transform().position().z, 0.1f, 1e-3f);
  EXPECT_NEAR(rb->velocity().z, 5, 1e-3f);
}

TEST_F(BodyTest, BadInputWarnsAndFallsBackSafely) {
  LogCapture log;
  // A dynamic body of mass 0 moves as mass 1.
  Rigidbody* rb = Body(Box("Weightless", Vec3(0, 10, 0)), false, 0);
  rb->AddForce(Vec3(0, 0, 1), ForceMode::Impulse);
  Step();
  EXPECT_TRUE(log.Contains("Weightless"));
  EXPECT_NEAR(rb->velocity().z, 1, 1e-3f);
  // A mesh with no triangles, or with broken indices only, has no volume.
  auto* empty = Object("EmptyMesh", Vec3(0))->AddComponent<MeshCollider>();
  auto* broken = Object("BrokenMesh", Vec3(0))->AddComponent<MeshCollider>();
  const std::vector<Vec3> v = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Index 7 is past the three vertices, and the last 2 is left over without completing a triangle,
  // so no usable triangle remains.
  const std::vector<uint32_t> bad = {0, 1, 7, 2};
  broken->SetMesh(v, bad);
  // Zero and negative scales.
  BoxCollider* flat = Box("Flat", Vec3(0, 0, 20));
  // A height of 0 leaves a box without volume, whereas the negative width below counts by its size
  // alone.
  flat->transform().SetLocalScale(Vec3(1, 0, 1));
  BoxCollider* mirrored = Box("Mirrored", Vec3(0, 0, 30));
  mirrored->transform().SetLocalScale(Vec3(-2, 1, 1));
  Step();
  EXPECT_FALSE(empty->hasVolume());
  EXPECT_FALSE(broken->hasVolume());
  EXPECT_FALSE(flat->hasVolume());
  EXPECT_TRUE(mirrored->hasVolume());
  for (const char* name : {"EmptyMesh", "BrokenMesh", "Flat", "Mirrored"})
    EXPECT_TRUE(log.Contains(name)) << name;
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast(Vec3(-5, 0, 30), axis::kRight, hit, 10));
  EXPECT_NEAR(hit.distance, 4, 1e-3f);  // mirrored: 2 wide
  // Fixed input gives the volume back, and warnings are not repeated every step.
  const int warnings = log.warnings();
  Step(5);
  EXPECT_EQ(log.warnings(), warnings);
  flat->transform().SetLocalScale(Vec3(1));
  empty->SetMesh(v, std::vector<uint32_t>{0, 2, 1});
  // No step runs between the new values and these checks, so hasVolume must already reflect them.
  EXPECT_TRUE(flat->hasVolume());
  EXPECT_TRUE(empty->hasVolume());
}

TEST_F(BodyTest, DynamicMeshColliderUsesItsConvexHull) {
  LogCapture log;
  BoxCollider* ground = Box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  (void)ground;
  GameObject* rock = Object("Rock", Vec3(0, 3, 0));
  auto* mesh = rock->AddComponent<MeshCollider>();
  // A pyramid with its base at y = 0 and its tip at y = 1. The first four triangles are the sides
  // and the last two the base.
  const std::vector<Vec3> v = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 1, 0}};
  const std::vector<uint32_t> tri = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4, 0, 2, 1, 1, 2, 3};
  mesh->SetMesh(v, tri);
  rock->AddComponent<Rigidbody>();
  // Falling 3 units takes about 0.8 s, and the rest of the 2 s lets the rock settle.
  Step(100);
  EXPECT_TRUE(log.Contains("convex hull"));
  // The ground's top is at y = 0, as is the base in the rock's own frame, so the rock's position
  // should end near 0.
  EXPECT_NEAR(rock->transform().position().y, 0, 0.05f);  // resting on its base
}

TEST_F(BodyTest, DebugWireframeIsDrawnOnlyWhenEnabled) {
  Box("Box", Vec3(0));
  EXPECT_TRUE(world->DebugLines().empty());
  world->ToggleDebugDraw();
  const auto& lines = world->DebugLines();
  ASSERT_GE(lines.size(), 12u);  // a box has 12 edges
  for (const DebugLine& l : lines) {
    // A corner of the unit box lies sqrt(0.75), about 0.866, from its centre, so 0.9 allows only
    // lines that belong to the box.
    EXPECT_LE(glm::length(l.from), 0.9f);
    EXPECT_LE(glm::length(l.to), 0.9f);
  }
  world->SetDebugDrawEnabled(false);
  EXPECT_TRUE(world->DebugLines().empty());
}

}  // namespace
}  // namespace physics_test
