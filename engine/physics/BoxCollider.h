/*
 * Describes a box by centre and size, and copies both into a new ColliderShape on each shape()
 * call.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 center{0};
  Vec3 size{1};

  ColliderShape shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
  }
  static void Reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace engine
