#pragma once
// Component-wise vector comparison for tests.
#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace test {

inline void ExpectVec(const engine::Vec3& expected, const engine::Vec3& actual, float tol = 1e-4f) {
  EXPECT_NEAR(expected.x, actual.x, tol);
  EXPECT_NEAR(expected.y, actual.y, tol);
  EXPECT_NEAR(expected.z, actual.z, tol);
}

}  // namespace test
