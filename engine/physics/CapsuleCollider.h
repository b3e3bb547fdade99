#pragma once
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; height is measured end to end, caps included (a height below
// twice the radius gives a sphere).
class CapsuleCollider : public Collider {
 public:
  enum class Direction { X = 0, Y = 1, Z = 2 };

  Vec3 center{0};
  float radius = 0.5f;
  float height = 2;
  Direction direction = Direction::Y;

  ColliderShape shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = static_cast<int>(direction);
    return s;
  }
  static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

const std::vector<std::pair<CapsuleCollider::Direction, const char*>>& EnumNamesOf(
    CapsuleCollider::Direction);

}  // namespace engine
