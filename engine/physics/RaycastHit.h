#pragma once
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

// Whether a query sees trigger volumes.
enum class QueryTriggers { Collide, Ignore };

// One volume met by a ray or a sphere sweep.
struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
  Vec3 point{0};                   // world point of the hit
  Vec3 normal{0};                  // world surface normal at the point, facing the query
  float distance = 0;              // along the query's direction from its origin

  GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
  Transform* transform() const { return collider ? &collider->gameObject().transform() : nullptr; }
  // The hit object's component, or its nearest ancestor's.
  template <class T>
  T* GetComponentInParent() const {
    return collider ? collider->gameObject().GetComponentInParent<T>() : nullptr;
  }
};

}  // namespace engine
