#pragma once
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

// A seeded uniform random source (xoshiro128**). Each engine owns one; tests seed it.
class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed);
  void Seed(uint64_t seed);

  uint32_t NextU32();
  // Uniform in [0, 1].
  float Value();
  // Uniform float in [min, max] (either order).
  float Range(float min, float max);
  // Uniform integer in [min, max): the upper bound is exclusive; min when max <= min.
  int Range(int min, int max);
  Vec3 InsideUnitSphere();
  Vec3 OnUnitSphere();
  Vec2 InsideUnitCircle();

 private:
  uint32_t s_[4];
};

}  // namespace engine
