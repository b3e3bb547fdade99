// Ray casts, sphere sweeps and overlap spheres.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// An endless query still needs an end point; this is far beyond any level.
constexpr float kFarthest = 1e5f;

// Gives the length a query really covers. The negated test also turns NaN into 0, which callers
// treat as finding nothing; infinity becomes kFarthest.
float Reach(float maxDistance) {
  if (!(maxDistance > 0)) return 0;
  return std::min(maxDistance, kFarthest);
}

// Collects into the caller's vector with one entry per proxy, since a mesh can report several
// triangles of the same volume. The search is linear in the number of volumes found so far.
struct Hits {
  std::vector<PhysicsWorldImpl::Found>* out;
  // Keeps the nearest hit of each volume.
  void Add(ColliderProxy* p, btScalar fraction, const btVector3& point, const btVector3& normal) {
    for (auto& f : *out)
      if (f.proxy == p) {
        // Strictly nearer only: on a tie the first entry stays, which SphereCastAll relies on for
        // its starting overlaps.
        if (fraction < f.fraction) f = {p, fraction, point, normal};
        return;
      }
    out->push_back({p, fraction, point, normal});
  }
};

}  // namespace

// Filters on the user pointer's tag: objects without one are never found, and with Ignore a
// collider's own object passes only if it is not a trigger.
bool PhysicsWorldImpl::Accepts(const btCollisionObject* obj, QueryTriggers q) const {
  auto* tag = static_cast<ProxyTag*>(obj->getUserPointer());
  if (!tag) return false;
  if (q == QueryTriggers::Ignore && tag->kind == ProxyTag::Kind::Collider)
    return !static_cast<ColliderProxy*>(tag)->trigger;
  return true;  // a dynamic body's own shape holds only solid volumes
}

// maxDistance must be the clipped length the fraction was measured on, not the caller's value: a
// fraction of 0.25 over a reach of 40 gives 10, while an infinite length would give no usable
// distance.
void PhysicsWorldImpl::FillHit(const Found& f, float maxDistance, RaycastHit& hit) const {
  hit.collider = f.proxy->collider;
  hit.rigidbody = f.proxy->body ? f.proxy->body->rb : nullptr;
  hit.point = ToVec(f.point);
  hit.normal = ToVec(f.normal);
  hit.distance = static_cast<float>(f.fraction) * maxDistance;
}

namespace {

// Receives Bullet's ray hits and files them by volume. The from and to given here must be the ones
// passed to rayTest, as hit points are interpolated between them.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const PhysicsWorldImpl& w, QueryTriggers q, bool nearestOnly,
               std::vector<PhysicsWorldImpl::Found>& out, const btVector3& from, const btVector3& to)
      : world_(w), q_(q), nearestOnly_(nearestOnly), hits_{&out}, from_(from), to_(to) {}

  // Replaces Bullet's group and mask test, so the tag and trigger rule in Accepts alone decides
  // what is tested.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return world_.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), q_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet passes the child's index in the triangle index; ProxyOf needs it
    // to tell which collider of a body was hit.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* p = PhysicsWorldImpl::ProxyOf(r.m_collisionObject, child);
    // Returning the fraction unchanged lets the ray go on as if this hit had not happened.
    if (!p) return m_closestHitFraction;
    // Bullet states which space the normal is in; a local one is turned by the object's rotation.
    btVector3 normal = normalInWorldSpace
                           ? r.m_hitNormalLocal
                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    normal.safeNormalize();
    m_collisionObject = r.m_collisionObject;
    hits_.Add(p, r.m_hitFraction, from_.lerp(to_, r.m_hitFraction), normal);
    // Shortening the ray lets Bullet skip whatever lies farther. When all volumes are wanted the
    // fraction stays at 1, so a near hit does not hide those behind it.
    if (nearestOnly_) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }

 private:
  const PhysicsWorldImpl& world_;
  QueryTriggers q_;
  bool nearestOnly_;
  Hits hits_;
  btVector3 from_, to_;
};

// The sweep counterpart of RayCollector. It takes the hit point from Bullet, because the contact
// point lies on the sphere's surface and not on the path of its centre.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(const PhysicsWorldImpl& w, QueryTriggers q, std::vector<PhysicsWorldImpl::Found>& out)
      : world_(w), q_(q), hits_{&out} {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return world_.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), q_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* p = PhysicsWorldImpl::ProxyOf(r.m_hitCollisionObject, child);
    if (!p) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace
                           ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    normal.safeNormalize();
    hits_.Add(p, r.m_hitFraction, r.m_hitPointLocal, normal);
    return m_closestHitFraction;  // stays 1: every volume along the way is wanted
  }

 private:
  const PhysicsWorldImpl& world_;
  QueryTriggers q_;
  Hits hits_;
};

// Gathers the distinct volumes that touch the probe, in whatever order Bullet reports them; a
// volume with several contact points is entered once.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const PhysicsWorldImpl& w, QueryTriggers q, const btCollisionObject& probe,
                   std::vector<ColliderProxy*>& out)
      : world_(w), q_(q), probe_(probe), out_(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return world_.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), q_);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are close but still apart; only zero or negative distance
    // means touching.
    if (cp.getDistance() > 0) return 0;
    // Bullet may put the probe on either side of the pair, so the other object and its child index
    // are picked by comparing addresses.
    const bool probeFirst = w0->getCollisionObject() == &probe_;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderProxy* p = PhysicsWorldImpl::ProxyOf(other, probeFirst ? index1 : index0);
    if (p && std::find(out_.begin(), out_.end(), p) == out_.end()) out_.push_back(p);
    return 0;
  }

 private:
  const PhysicsWorldImpl& world_;
  QueryTriggers q_;
  const btCollisionObject& probe_;
  std::vector<ColliderProxy*>& out_;
};

// Equal distances are common, as every starting overlap of a sphere sweep has 0; the instance id
// then makes the order repeatable.
void SortByDistance(std::vector<RaycastHit>& hits) {
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->InstanceId() < b.collider->InstanceId();
  });
}

// Shared by SphereCastAll and OverlapSphere to avoid allocating on each query; both clear it
// before use.
thread_local std::vector<ColliderProxy*> overlapScratch;

}  // namespace

// Bad input is turned away before the costly Sync, and hit is left untouched whenever the result
// is false.
bool PhysicsWorldImpl::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                               QueryTriggers q) {
  const Vec3 dir = Normalized(direction);
  const float reach = Reach(maxDistance);
  // One sum checks all three coordinates: a NaN or infinity in any of them makes it non-finite,
  // and opposite infinities add up to NaN.
  if (dir == Vec3(0) || reach <= 0 || !std::isfinite(origin.x + origin.y + origin.z)) return false;
  Sync();
  found_.clear();
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayCollector cb(*this, q, true, found_, from, to);
  world->rayTest(from, to, cb);
  if (found_.empty()) return false;
  // Several volumes can be listed even here: hits arriving at 0.6 and then 0.2 on different
  // volumes are both kept, so the smallest must be picked.
  auto best = std::min_element(found_.begin(), found_.end(),
                               [](const Found& a, const Found& b) { return a.fraction < b.fraction; });
  FillHit(*best, reach, hit);
  return true;
}

size_t PhysicsWorldImpl::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                                    float maxDistance, QueryTriggers q) {
  // Cleared before the checks so that rejected input leaves an empty list, not the results of an
  // earlier query.
  hits.clear();
  const Vec3 dir = Normalized(direction);
  const float reach = Reach(maxDistance);
  if (dir == Vec3(0) || reach <= 0 || !std::isfinite(origin.x + origin.y + origin.z)) return 0;
  Sync();
  found_.clear();
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayCollector cb(*this, q, false, found_, from, to);
  world->rayTest(from, to, cb);
  for (const Found& f : found_) FillHit(f, reach, hits.emplace_back());
  SortByDistance(hits);
  return hits.size();
}

// Runs in two parts that share found_: an overlap test at the origin, then the sweep. Overlaps go
// in first with fraction 0, so a later sweep hit on the same volume cannot replace them.
size_t PhysicsWorldImpl::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                       std::vector<RaycastHit>& hits, float maxDistance, QueryTriggers q) {
  hits.clear();
  const Vec3 dir = Normalized(direction);
  const float reach = Reach(maxDistance);
  // A zero, negative or NaN radius falls back to a plain ray, which does not report volumes that
  // hold the origin.
  if (!(radius > 0)) return RaycastAll(origin, direction, hits, maxDistance, q);
  if (dir == Vec3(0) || reach <= 0 || !std::isfinite(origin.x + origin.y + origin.z)) return 0;
  Sync();
  found_.clear();
  // What the sphere already overlaps is met at once; a sweep does not report those reliably.
  overlapScratch.clear();
  querySphere_.setUnscaledRadius(radius);
  queryObject_.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
  OverlapCollector start(*this, q, queryObject_, overlapScratch);
  world->contactTest(&queryObject_, start);
  // There is no single surface point for a starting overlap, so the origin and the reversed
  // direction stand in for point and normal.
  for (ColliderProxy* p : overlapScratch) found_.push_back({p, 0, ToBt(origin), ToBt(-dir)});

  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * reach));
  SweepCollector cb(*this, q, found_);
  // Uses the radius set on querySphere_ above; the identity rotations at both ends mean the sphere
  // only moves.
  world->convexSweepTest(&querySphere_, from, to, cb, 0);
  for (const Found& f : found_) FillHit(f, reach, hits.emplace_back());
  SortByDistance(hits);
  return hits.size();
}

size_t PhysicsWorldImpl::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                                       QueryTriggers q) {
  out.clear();
  // Unlike the sweep, a radius of 0 is accepted here; negative, NaN and infinite ones find
  // nothing.
  if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(center.x + center.y + center.z)) return 0;
  Sync();
  overlapScratch.clear();
  // The floor of 1e-4 keeps the sphere from collapsing to a point, so a radius of 0 asks what lies
  // at the centre.
  querySphere_.setUnscaledRadius(std::max(radius, 1e-4f));
  queryObject_.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector cb(*this, q, queryObject_, overlapScratch);
  world->contactTest(&queryObject_, cb);
  // Bullet's reporting order follows its own internal structures; sorting by id makes the result
  // repeatable.
  std::sort(overlapScratch.begin(), overlapScratch.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
  for (ColliderProxy* p : overlapScratch) out.push_back(p->collider);
  return out.size();
}

}  // namespace engine
