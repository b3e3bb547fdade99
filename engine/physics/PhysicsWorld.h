#pragma once
// The physics system: one Bullet world behind the runtime's own types. Colliders and rigid bodies
// join it when they are enabled; it steps once per physics step of the runtime, reports new
// contacts to both sides' components and answers ray, sphere-sweep and overlap queries.
//
// Queries see the current transforms: a volume moved by code since the last step is placed where
// its transform says before the query runs. The out-parameter forms reuse the caller's vector and
// allocate nothing once it has grown; Physics.h has the shorter forms.
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class PhysicsWorldImpl;

struct DebugLine {
  Vec3 from{0};
  Vec3 to{0};
  Color color;
};

class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void PhysicsStep(float dt) override;
  void ObjectDestroyed(GameObject& go) override;

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  // Brings the solid and trigger volumes up to date with the scene now instead of at the next
  // physics step (a large surface built while a level loads is paid for in that frame).
  void SyncTransforms();

  // ---- queries (directions need not be unit length; a zero direction finds nothing) ---------
  // The nearest volume along the ray. A volume that holds the ray's origin is not hit.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
               QueryTriggers triggers = QueryTriggers::Collide);
  // Every volume along the ray, one hit each, nearest first.
  size_t RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                    float maxDistance = kInfinity, QueryTriggers triggers = QueryTriggers::Collide);
  // Every volume a sphere meets while moving from origin along direction over maxDistance, one hit
  // each, nearest first. Volumes the sphere already overlaps at the start come first, at distance 0,
  // with the origin as point and the normal against the direction.
  size_t SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, std::vector<RaycastHit>& hits,
                       float maxDistance = kInfinity, QueryTriggers triggers = QueryTriggers::Collide);
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                  float maxDistance = kInfinity, QueryTriggers triggers = QueryTriggers::Collide);
  // Every volume touching or inside the sphere, in the order they joined the world.
  size_t OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& colliders,
                       QueryTriggers triggers = QueryTriggers::Collide);

  // ---- debug wireframe ----------------------------------------------------------------------
  void SetDebugDrawEnabled(bool enabled);
  void ToggleDebugDraw() { SetDebugDrawEnabled(!debugDrawEnabled()); }
  bool debugDrawEnabled() const;
  // World-space lines of every volume, rebuilt on each call while enabled; empty otherwise.
  const std::vector<DebugLine>& DebugLines();

  // ---- read-out -----------------------------------------------------------------------------
  size_t colliderCount() const;  // enabled colliders
  size_t bodyCount() const;      // enabled rigid bodies
  uint64_t stepCount() const;    // simulation steps run

 private:
  friend class PhysicsWorldImpl;
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace engine
