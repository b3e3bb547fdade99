#pragma once
// Short forms of the physics world's queries for game code:
//   if (RaycastHit hit; Physics::Raycast(engine(), pos, forward, hit, 10)) ...
// Without a physics world they find nothing (logged once).
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics {

bool Raycast(Engine& engine, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
             float maxDistance = PhysicsWorld::kInfinity, QueryTriggers triggers = QueryTriggers::Collide);
std::vector<RaycastHit> RaycastAll(Engine& engine, const Vec3& origin, const Vec3& direction,
                                   float maxDistance = PhysicsWorld::kInfinity,
                                   QueryTriggers triggers = QueryTriggers::Collide);
bool SphereCast(Engine& engine, const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                float maxDistance = PhysicsWorld::kInfinity, QueryTriggers triggers = QueryTriggers::Collide);
std::vector<RaycastHit> SphereCastAll(Engine& engine, const Vec3& origin, float radius, const Vec3& direction,
                                      float maxDistance = PhysicsWorld::kInfinity,
                                      QueryTriggers triggers = QueryTriggers::Collide);
std::vector<Collider*> OverlapSphere(Engine& engine, const Vec3& center, float radius,
                                     QueryTriggers triggers = QueryTriggers::Collide);

}  // namespace engine::Physics
