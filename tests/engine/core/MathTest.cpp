// The axis conventions and the numeric helpers, checked against hand-worked cases.
#include <gtest/gtest.h>

#include <set>

#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "support/MathExpect.h"

using namespace engine;
using test::ExpectVec;

// Pins down rotation signs and order, the scalar and vector helpers, the noise and the random
// source, mostly against values worked out by hand. Forward is +z, a negative pitch lifts it
// towards +y, and a positive yaw turns it right. The tests share no state, and computed floats are
// mostly compared within a small tolerance. Rotations are often compared by the angle between
// them, because a quaternion and its negation describe the same turn.
TEST(AxisConventions, NegativePitchRaisesTheNose) {
  Vec3 nose = Euler(-12.818f, 0, 0) * axis::kForward;
  EXPECT_GT(nose.y, 0);
  EXPECT_NEAR(std::sin(12.818f * kDeg2Rad), nose.y, 1e-5f);
  EXPECT_NEAR(std::cos(12.818f * kDeg2Rad), nose.z, 1e-5f);
}

TEST(AxisConventions, SeventyDegreesNoseDown) {
  Vec3 nose = Euler(70, 0, 0) * axis::kForward;
  ExpectVec({0, -std::sin(70 * kDeg2Rad), std::cos(70 * kDeg2Rad)}, nose);
}

TEST(AxisConventions, PositiveYawTurnsRight) { ExpectVec(axis::kRight, Euler(0, 90, 0) * axis::kForward); }

TEST(AxisConventions, EulerAppliesRollThenPitchThenYaw) {
  const Vec3 e{30, 50, 20};
  // Quaternion products act from right to left on a vector: roll first, then pitch, then yaw.
  Quat composed = AngleAxis(e.y, axis::kUp) * AngleAxis(e.x, axis::kRight) * AngleAxis(e.z, axis::kForward);
  // Three different non-zero components, so that a wrong order or a missing axis shows up in the
  // result.
  Vec3 probe{0.3f, -0.4f, 0.8f};
  ExpectVec(composed * probe, Euler(e) * probe);
}

TEST(AxisConventions, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{-30, 200, 5}, Vec3{80, 0, 0}, Vec3{0, 359, 1}}) {
    Quat q = Euler(e);
    Vec3 back = EulerAngles(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0);
      EXPECT_LT(back[i], 360);
    }
    // Compares the rotations and not the angles, since different triples can describe one rotation
    // and a pitch of -30 can't come back as -30 within 0 to 360.
    EXPECT_NEAR(0, Angle(q, Euler(back)), 1e-2f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Rotations, LookRotationPointsForwardAndKeepsUp) {
  Vec3 dir = Normalized(Vec3{1, 1, 1});
  Quat q = LookRotation(dir);
  ExpectVec(dir, q * axis::kForward);
  EXPECT_NEAR(0, glm::dot(q * axis::kRight, axis::kUp), 1e-5f);  // no roll
  // A zero direction has no heading, so the result falls back to no rotation.
  EXPECT_EQ(Identity(), LookRotation(Vec3(0)));
}

TEST(Rotations, InterpolationTakesTheShortArcAndClamps) {
  Quat a = Euler(0, 10, 0), b = Euler(0, 350, 0);
  // 10 and 350 degrees are 20 apart through 0, so halfway is the identity; the long way round
  // would pass through 180.
  EXPECT_NEAR(0, Angle(Slerp(a, b, 0.5f), Identity()), 1e-3f);
  EXPECT_NEAR(0, Angle(Lerp(a, b, 0.5f), Identity()), 1e-3f);
  EXPECT_NEAR(0, Angle(Slerp(a, b, 2.0f), b), 1e-3f);
  // The last argument is the largest step in degrees: 15 of the 90 are covered here, while the 10
  // below are less than one step, so the turn stops at its target.
  EXPECT_NEAR(15, Angle(RotateTowards(Identity(), Euler(0, 90, 0), 15), Identity()), 1e-3f);
  EXPECT_NEAR(0, Angle(RotateTowards(Identity(), Euler(0, 10, 0), 15), Euler(0, 10, 0)), 1e-3f);
}

// One row of the table: what names the row when it fails, and actual is already computed while the
// table is built.
struct ScalarCase {
  const char* what;
  float actual;
  float expected;
};

TEST(Scalars, HandWorkedValues) {
  // Worked rows: ping-pong over length 2 repeats every 4, so 3 gives 4 - 3 = 1 and 5 gives 5 - 4 =
  // 1. Smoothstep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. Ease-out cubic at half time is 1
  // - 0.5^3 = 0.875.
  const ScalarCase cases[] = {
      {"lerp clamps above", Lerp(0, 10, 1.5f), 10},
      {"lerp clamps below", Lerp(0, 10, -1), 0},
      {"lerp unclamped", LerpUnclamped(0, 10, 1.5f), 15},
      {"move towards stops at target", MoveTowards(1, 2, 5), 2},
      {"move towards steps", MoveTowards(1, 2, 0.25f), 1.25f},
      {"move towards backwards", MoveTowards(2, 1, 0.25f), 1.75f},
      {"ping-pong rising", PingPong(0.5f, 2), 0.5f},
      {"ping-pong falling", PingPong(3, 2), 1},
      {"ping-pong wraps", PingPong(5, 2), 1},
      {"smoothstep middle", SmoothStep(0, 10, 0.5f), 5},
      {"smoothstep quarter", SmoothStep(0, 1, 0.25f), 0.15625f},
      {"smoothstep clamps", SmoothStep(0, 1, 2), 1},
      {"delta angle wraps", DeltaAngle(350, 10), 20},
      {"delta angle negative", DeltaAngle(10, 350), -20},
      {"delta angle half turn", DeltaAngle(0, 180), 180},
      {"ease-out cubic half", EaseOutCubic(0.5f, 1), 0.875f},
      {"ease-out cubic zero duration", EaseOutCubic(0.5f, 0), 1},
      {"inverse lerp", InverseLerp(2, 4, 3), 0.5f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.expected, c.actual, 1e-5f) << c.what;
}

TEST(Scalars, RoundingSendsHalvesToEven) {
  // 2.5 goes down to 2 but 3.5 goes up to 4; rounding halves away from zero would give 3 for the
  // first.
  const std::pair<float, int> cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2}, {3.5f, 4}, {-0.5f, 0},
                                         {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
  for (auto [v, expected] : cases) EXPECT_EQ(expected, RoundToInt(v)) << v;
}

TEST(Vectors, NormalizedNeverGivesNaN) {
  // Dividing a zero vector by its length would give NaN, so it must come back as zero.
  ExpectVec(Vec3(0), Normalized(Vec3(0)));
  ExpectVec({0, 1, 0}, Normalized(Vec3{0, 5, 0}));
  ExpectVec({0, 0, 3}, ClampMagnitude(Vec3{0, 0, 9}, 3));
  EXPECT_NEAR(90, Angle(axis::kForward, axis::kRight), 1e-4f);
  EXPECT_NEAR(90, SignedAngle(axis::kForward, axis::kRight, axis::kUp), 1e-4f);
}

TEST(Noise, PerlinStaysInUnitRangeAndVaries) {
  // Each starts at the opposite end of the range, so the samples pull them apart.
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    // The steps are fractional because Perlin noise has the same value at every whole-numbered
    // grid point.
    float v = PerlinNoise(i * 0.137f, i * 0.071f + 3.3f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 0);
  EXPECT_LE(hi, 1);
  EXPECT_GT(hi - lo, 0.4f);
  EXPECT_EQ(PerlinNoise(1.25f, 7.5f), PerlinNoise(1.25f, 7.5f));
}

TEST(RandomSource, IntegerRangeExcludesTheUpperBound) {
  Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(r.Range(0, 3));
  EXPECT_EQ((std::set<int>{0, 1, 2}), seen);
  // An empty or reversed range gives back the lower bound.
  EXPECT_EQ(5, r.Range(5, 5));
  EXPECT_EQ(5, r.Range(5, 2));
}

TEST(RandomSource, FloatsAndSphereStayInBounds) {
  Random r(7);
  for (int i = 0; i < 1000; ++i) {
    // Float arguments pick the float overload, whose upper bound may be reached, unlike the
    // integer one.
    float f = r.Range(-2.0f, 3.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 3.0f);
    EXPECT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-6f);
  }
}

TEST(RandomSource, SameSeedSameSequence) {
  Random a(99), b(99), c(100);
  bool differs = false;
  for (int i = 0; i < 16; ++i) {
    uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    // Stays true after the first difference, since two seeds may agree on a single draw by chance.
    differs = differs || x != c.NextU32();
  }
  EXPECT_TRUE(differs);
}
