/*
 * Free functions that look up the engine's PhysicsWorld on each call and forward the query to it.
 * The list queries turn the world's output parameter into a return value, while the single-hit
 * casts fill the caller's hit and return a bool.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"

namespace engine::Physics {

namespace {
PhysicsWorld* WorldOf(Engine& engine) {
  auto* w = engine.GetSystem<PhysicsWorld>();
  // The queries share one warning key, so a missing world is logged once and not once per kind of
  // query.
  if (!w) Log::WarnOnce("physics.noworld.query", "no physics world: physics queries find nothing");
  return w;
}
}  // namespace

bool Raycast(Engine& engine, const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
             QueryTriggers triggers) {
  auto* w = WorldOf(engine);
  // Without a world the && stops first, so hit keeps the caller's old value.
  return w && w->Raycast(origin, direction, hit, maxDistance, triggers);
}

std::vector<RaycastHit> RaycastAll(Engine& engine, const Vec3& origin, const Vec3& direction,
                                   float maxDistance, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  // Without a world the list stays empty, the same answer as a ray that meets nothing.
  if (auto* w = WorldOf(engine)) w->RaycastAll(origin, direction, hits, maxDistance, triggers);
  return hits;
}

bool SphereCast(Engine& engine, const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                float maxDistance, QueryTriggers triggers) {
  auto* w = WorldOf(engine);
  return w && w->SphereCast(origin, radius, direction, hit, maxDistance, triggers);
}

std::vector<RaycastHit> SphereCastAll(Engine& engine, const Vec3& origin, float radius, const Vec3& direction,
                                      float maxDistance, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  if (auto* w = WorldOf(engine)) w->SphereCastAll(origin, radius, direction, hits, maxDistance, triggers);
  return hits;
}

std::vector<Collider*> OverlapSphere(Engine& engine, const Vec3& center, float radius,
                                     QueryTriggers triggers) {
  std::vector<Collider*> out;
  if (auto* w = WorldOf(engine)) w->OverlapSphere(center, radius, out, triggers);
  return out;
}

}  // namespace engine::Physics
