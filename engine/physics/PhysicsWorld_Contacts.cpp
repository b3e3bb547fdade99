// New touching pairs after each step, reported once per pair to both sides.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Points a little apart still count as touching: resting contacts hover around zero distance and
// must not flicker into a new "enter" every few steps.
constexpr btScalar kTouchDistance = 0.005f;

// Puts the smaller id in the high half, so a pair has one key whichever side Bullet lists first:
// ids 7 and 3, in either order, give (3 << 32) | 7.
uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

// Velocity of a volume's material at a world point, as it was when the step began.
btVector3 PointVelocity(const ColliderProxy& p, const btVector3& at) {
  switch (p.mode) {
    case ColliderProxy::Mode::Kinematic: {
      // A volume held as a plain collision object rather than a btRigidBody makes upcast return
      // null and counts as still.
      auto* body = btRigidBody::upcast(p.object.get());
      return body ? body->getVelocityInLocalPoint(at - body->getCenterOfMassPosition()) : btVector3(0, 0, 0);
    }
    // The solver has already changed the body's velocity by the time contacts are collected, so
    // the values saved before the step are used. The cross product adds the speed that spin gives
    // a point away from the centre of mass.
    case ColliderProxy::Mode::Compound:
    case ColliderProxy::Mode::Follower:
      if (p.body && p.body->body)
        return p.body->velBefore + p.body->angBefore.cross(at - p.body->body->getCenterOfMassPosition());
      return btVector3(0, 0, 0);
    default:
      return btVector3(0, 0, 0);
  }
}

// The point is borrowed from a manifold, so an entry is only good while that manifold is being
// read.
struct ManifoldPair {
  uint64_t key;
  ColliderProxy* a;
  ColliderProxy* b;
  const btManifoldPoint* point;
};

}  // namespace

// Records every pair touching now in pairs_, but queues a PendingContact only for those missing
// from previousPairs_. The final swap makes this step's pairs the ones the next call compares
// against, so a pair must part for a step before it is reported again.
void PhysicsWorldImpl::CollectContacts() {
  pairs_.clear();
  pending_.clear();
  thread_local std::vector<ManifoldPair> local;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    local.clear();
    // One manifold can cover several children of a compound, so its points are grouped by collider
    // pair, keeping the deepest point of each.
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderProxy* pa = ProxyOf(oa, pt.m_index0);
      ColliderProxy* pb = ProxyOf(ob, pt.m_index1);
      if (!pa || !pb || pa == pb) continue;
      const uint64_t key = PairKey(pa->id, pb->id);
      auto it =
          std::find_if(local.begin(), local.end(), [key](const ManifoldPair& q) { return q.key == key; });
      if (it == local.end())
        local.push_back({key, pa, pb, &pt});
      else if (pt.getDistance() < it->point->getDistance())
        it->point = &pt;
    }
    for (const ManifoldPair& q : local) {
      pairs_.push_back(q.key);
      // A lasting contact has its key recorded above before it is skipped here; otherwise it would
      // count as new on the next step.
      if (std::binary_search(previousPairs_.begin(), previousPairs_.end(), q.key)) continue;
      const btManifoldPoint& pt = *q.point;
      const btVector3 at = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      const btVector3 n = pt.m_normalWorldOnB;  // from b towards a
      // Speed of b relative to a. With a falling at 4 onto a still b and n pointing up, this is +4
      // along n; a parting pair gives a negative value, which is clamped to 0 below.
      const btVector3 closing = PointVelocity(*q.b, at) - PointVelocity(*q.a, at);
      PendingContact e;
      e.a = q.a->collider;
      e.b = q.b->collider;
      e.point = ToVec(at);
      e.normalOnA = ToVec(n);
      e.speed = std::max<btScalar>(0, closing.dot(n));
      e.trigger = q.a->trigger || q.b->trigger;
      pending_.push_back(e);
    }
  }
  // The binary search of the next call relies on this order.
  std::sort(pairs_.begin(), pairs_.end());
  pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
  std::swap(pairs_, previousPairs_);
}

void PhysicsWorldImpl::DispatchContacts() {
  // Callbacks may destroy objects, switch volumes or query the world: work from a copy.
  std::swap(pending_, dispatching_);
  pending_.clear();
  for (const PendingContact& e : dispatching_) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    Deliver(*a, *b, e, e.normalOnA);
    // Both references are read again because the callbacks of the first delivery may have
    // destroyed either collider. The normal is negated so that each side receives one pointing
    // from the other towards itself.
    if ((a = e.a.get()) && (b = e.b.get())) Deliver(*b, *a, e, -e.normalOnA);
  }
  dispatching_.clear();
}

// Tells the components on the collider's own object, then those on its rigid body's object when
// that is a different one, so a body hears of contacts on child colliders.
void PhysicsWorldImpl::Deliver(Collider& self, Collider& other, const PendingContact& e, const Vec3& normal) {
  if (!self.isActiveAndEnabled() || self.IsDestroyRequested()) return;
  Contact c;
  c.collider = &self;
  c.otherCollider = &other;
  c.otherObject = &other.gameObject();
  c.point = e.point;
  c.normal = normal;
  c.relativeSpeed = e.speed;
  c.isTrigger = e.trigger;
  auto send = [&](GameObject& go) {
    if (go.IsDestroyRequested()) return;
    // A callback may add components: only those present now hear of this contact.
    const size_t n = go.components().size();
    // The size is read again on each turn because a callback may also remove components, which
    // would leave n past the end.
    for (size_t i = 0; i < n && i < go.components().size(); ++i) {
      Component* comp = go.components()[i].get();
      if (!comp->isActiveAndEnabled() || comp->IsDestroyRequested()) continue;
      if (e.trigger)
        comp->OnTriggerEnter(c);
      else
        comp->OnCollisionEnter(c);
      if (go.IsDestroyRequested()) return;
    }
  };
  // The body's object is held through a Ref and read only after the first send, since a callback
  // there may destroy it.
  GameObject& own = self.gameObject();
  Ref<GameObject> bodyObject;
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &own)
    bodyObject = &rb->gameObject();
  send(own);
  if (GameObject* go = bodyObject.get()) send(*go);
}

}  // namespace engine
