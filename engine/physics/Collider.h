#pragma once
// Base of every collision volume. A volume without a Rigidbody above it is static scenery; under a
// kinematic body it follows its transform each physics step; under a dynamic body it becomes part
// of that body's shape. A trigger reports overlaps but never pushes anything.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Rigidbody;
class PhysicsWorldImpl;
struct ColliderProxy;
template <class T>
class TypeBuilder;

// What a collider's volume looks like in its object's space, before the object's scale.
struct ColliderShape {
  enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center{0};
  Vec3 size{1};         // box
  float radius = 0.5f;  // sphere, capsule
  float height = 2;     // capsule, end to end
  int axis = 1;         // capsule: 0 = X, 1 = Y, 2 = Z
  bool convex = false;  // mesh
  uint64_t meshVersion = 0;
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  bool isTrigger = false;

  // The enabled Rigidbody this volume moves with (on its object or the nearest above it), or null.
  Rigidbody* attachedRigidbody() const;
  // True while the volume takes part in contacts and queries (bad input can leave it without one).
  bool hasVolume() const;

  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class T>
  static void ReflectCollider(TypeBuilder<T>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
  }

 private:
  friend class PhysicsWorldImpl;
  ColliderProxy* proxy_ = nullptr;
};

}  // namespace engine
