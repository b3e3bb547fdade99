#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere stays a sphere under non-uniform scale: its radius takes the largest scale axis.
class SphereCollider : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;

  ColliderShape shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
  }
  static void Reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine
