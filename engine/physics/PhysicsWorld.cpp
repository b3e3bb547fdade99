/*
 * Mirrors the engine's collider and rigidbody components into a Bullet dynamics world and copies
 * the simulated motion back to their transforms. PhysicsWorld forwards to PhysicsWorldImpl, which
 * keeps one proxy per registered component with the values last handed to Bullet. Sync compares
 * those values and the transform versions with the live components and rebuilds or moves what
 * differs. A step runs in a fixed order: Sync, pending forces, Bullet's own step, poses written
 * back, then contacts collected and dispatched. Bullet holds raw pointers to shapes and objects
 * owned by the proxies, so much of the code is about taking things out of the world before freeing
 * them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kDefaultGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

// Reading the world pose clears the transform's dirty chain, so that a later move of any ancestor
// changes its version again; a version is only worth remembering once it is clean.
uint32_t CleanVersion(const Transform& t) {
  (void)t.position();
  return t.version();
}

// Bullet pairs volumes by filter group; on top of that, the volumes of one body never meet.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    // Installing a filter callback replaces Bullet's own group and mask test, so it is repeated
    // here. Two static volumes already fail at this point, because their mask leaves out the
    // static group.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    BodyProxy* oa = PhysicsWorldImpl::OwnerOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    BodyProxy* ob = PhysicsWorldImpl::OwnerOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    // A volume without a body has no owner and may meet anything its mask allows; two volumes with
    // the same owner are rejected.
    return !oa || oa != ob;
  }
};

// Turns Bullet's debug drawing into DebugLine entries. It writes into a vector it does not own,
// which has to outlive it.
class LineCollector : public btIDebugDraw {
 public:
  explicit LineCollector(std::vector<DebugLine>& out) : out_(out) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    out_.push_back({ToVec(from), ToVec(to), Color(color.x(), color.y(), color.z(), 1)});
  }
  // Contact points and text have no line form, so both callbacks are deliberately empty.
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char* text) override { Log::Warn("physics: ", text); }
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { mode_ = mode; }
  int getDebugMode() const override { return mode_; }

 private:
  std::vector<DebugLine>& out_;
  int mode_ = DBG_DrawWireframe;
};

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Phone engines give drag as a rate per second; Bullet wants the fraction of velocity lost per second.
btScalar Damping(float perSecond) {
  // Written as a negated comparison so that NaN also ends up as no damping.
  if (!(perSecond > 0)) return 0;
  // Bullet scales velocity by (1 - damping)^dt, so this makes the decay e^(-drag * dt). A drag of
  // 1 gives about 0.632, leaving some 37% of the speed after one second.
  return static_cast<btScalar>(1.0 - std::exp(-static_cast<double>(perSecond)));
}

const char* KindName(ColliderShape::Kind k) {
  switch (k) {
    case ColliderShape::Kind::Box:
      return "BoxCollider";
    case ColliderShape::Kind::Sphere:
      return "SphereCollider";
    case ColliderShape::Kind::Capsule:
      return "CapsuleCollider";
    case ColliderShape::Kind::Mesh:
      return "MeshCollider";
  }
  return "Collider";
}

}  // namespace

// ---- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<PhysicsWorldImpl>(engine)) {}
// Defaulted here, where PhysicsWorldImpl is a complete type, which unique_ptr needs in order to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(float dt) { impl_->Step(dt); }
void PhysicsWorld::ObjectDestroyed(GameObject& go) { impl_->RemoveObject(go); }
Vec3 PhysicsWorld::gravity() const { return ToVec(impl_->world->getGravity()); }
// Bodies with useGravity off carry BT_DISABLE_WORLD_GRAVITY (set in Sync), so Bullet passes over
// them here.
void PhysicsWorld::SetGravity(const Vec3& g) { impl_->world->setGravity(ToBt(g)); }
void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           QueryTriggers triggers) {
  return impl_->Raycast(origin, direction, hit, maxDistance, triggers);
}
size_t PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                                float maxDistance, QueryTriggers triggers) {
  return impl_->RaycastAll(origin, direction, hits, maxDistance, triggers);
}
size_t PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                   std::vector<RaycastHit>& hits, float maxDistance, QueryTriggers triggers) {
  return impl_->SphereCastAll(origin, radius, direction, hits, maxDistance, triggers);
}
bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, QueryTriggers triggers) {
  // Kept per thread so that repeated casts reuse the buffer's capacity. The answer is whichever
  // hit SphereCastAll puts first, so this depends on the order of that list; hit stays untouched
  // when nothing is found.
  thread_local std::vector<RaycastHit> hits;
  if (impl_->SphereCastAll(origin, radius, direction, hits, maxDistance, triggers) == 0) return false;
  hit = hits.front();
  return true;
}
size_t PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& colliders,
                                   QueryTriggers triggers) {
  return impl_->OverlapSphere(center, radius, colliders, triggers);
}

void PhysicsWorld::SetDebugDrawEnabled(bool enabled) { impl_->debugDraw = enabled; }
bool PhysicsWorld::debugDrawEnabled() const { return impl_->debugDraw; }
const std::vector<DebugLine>& PhysicsWorld::DebugLines() { return impl_->DebugLines(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

// Null when the engine has no PhysicsWorld system, so callers have to check.
PhysicsWorldImpl* PhysicsWorldImpl::Of(Engine& engine) {
  PhysicsWorld* w = engine.GetSystem<PhysicsWorld>();
  return w ? w->impl_.get() : nullptr;
}

// ---- setup -------------------------------------------------------------------------------------

namespace {
// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (3.6 MB) up front;
// a scene here touches a few dozen pairs at once, and past its pool Bullet allocates as needed.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}
}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl(Engine& e)
    : engine(e),
      config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()),
      drawer_(std::make_unique<LineCollector>(lines_)) {
  // The world stores these four as raw pointers and owns none of them; they must stay alive until
  // it is destroyed.
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                    config_.get());
  world->setGravity(btVector3(0, -9.81f, 0));
  world->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Static volumes are placed by hand (with their bounds refreshed then); only moving ones need
  // their bounds recomputed every step.
  world->setForceUpdateAllAabbs(false);
  queryObject_.setCollisionShape(&querySphere_);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Every object leaves the world before its proxy is freed, and each component's back pointer is
  // cleared so that one outliving the world does not hold a dangling proxy.
  for (auto& p : colliders) {
    if (p->object) world->removeCollisionObject(p->object.get());
    p->collider->proxy_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->body && b->inWorld) world->removeRigidBody(b->body.get());
    b->rb->proxy_ = nullptr;
  }
  colliders.clear();
  bodies.clear();
  // Reset explicitly while the broadphase, dispatcher and solver still exist, since the world's
  // destructor may use them.
  world.reset();
}

// ---- membership --------------------------------------------------------------------------------

void PhysicsWorldImpl::Add(Collider& c) {
  // Adding twice is a no-op, which keeps it to one proxy per collider. Only the record is made
  // here; the shape and the Bullet object come from Rebuild during a Sync.
  if (c.proxy_) return;
  auto p = std::make_unique<ColliderProxy>();
  p->collider = &c;
  // Colliders and bodies draw from the same counter, so an id is not shared between the two kinds.
  p->id = nextId_++;
  c.proxy_ = p.get();
  colliders.push_back(std::move(p));
}

void PhysicsWorldImpl::Remove(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  Detach(*p);
  c.proxy_ = nullptr;
  auto it = std::find_if(colliders.begin(), colliders.end(), [p](auto& q) { return q.get() == p; });
  if (it != colliders.end()) {
    // Fills the hole with the last entry instead of shifting the rest. This changes the order of
    // the list, so an index into it does not survive a removal.
    std::swap(*it, colliders.back());
    colliders.pop_back();
  }
}

void PhysicsWorldImpl::Add(Rigidbody& rb) {
  if (rb.proxy_) return;
  auto b = std::make_unique<BodyProxy>();
  b->rb = &rb;
  b->id = nextId_++;
  b->kinematic = rb.isKinematic;
  // From here on FindBody can see this body; a Rigidbody without a proxy is passed over.
  rb.proxy_ = b.get();
  bodies.push_back(std::move(b));
  // Volumes below the new body now move with it.
  for (auto& p : colliders) p->recheck = true;
}

void PhysicsWorldImpl::Remove(Rigidbody& rb) {
  BodyProxy* b = rb.proxy_;
  if (!b) return;
  for (auto& p : colliders)
    if (p->body == b) {
      // Forces a new FindBody in the next Sync even though the object has not moved. The volume
      // then joins a body further up or becomes static. Mode None guarantees the rebuild, because
      // ModeFor never returns it.
      p->recheck = true;
      Detach(*p);
      p->body = nullptr;
      p->mode = ColliderProxy::Mode::None;
    }
  // Runs after the volumes have let go, because Detach still reaches into this body's compound and
  // child list.
  DestroyBullet(*b);
  rb.proxy_ = nullptr;
  auto it = std::find_if(bodies.begin(), bodies.end(), [b](auto& q) { return q.get() == b; });
  if (it != bodies.end()) {
    std::swap(*it, bodies.back());
    bodies.pop_back();
  }
}

void PhysicsWorldImpl::RemoveObject(GameObject& go) {
  // Components leave the world when disabled, which comes before this; anything still here is a
  // volume whose object is about to be freed.
  for (size_t i = colliders.size(); i-- > 0;)
    if (i < colliders.size() && &colliders[i]->collider->gameObject() == &go) Remove(*colliders[i]->collider);
  // Both loops run backwards because Remove moves the last entry into the hole: going down, that
  // entry has already been looked at. The extra bounds check covers a list that shrinks by more
  // than one.
  for (size_t i = bodies.size(); i-- > 0;)
    if (i < bodies.size() && &bodies[i]->rb->gameObject() == &go) Remove(*bodies[i]->rb);
}

ColliderProxy* PhysicsWorldImpl::ProxyOf(const btCollisionObject* obj, int childIndex) {
  // The user pointer was stored as a ProxyTag*, so it must be read back as exactly that type
  // before its kind decides the downcast.
  auto* tag = static_cast<ProxyTag*>(obj->getUserPointer());
  if (!tag) return nullptr;
  if (tag->kind == ProxyTag::Kind::Collider) return static_cast<ColliderProxy*>(tag);
  auto* b = static_cast<BodyProxy*>(tag);
  // BuildCompound adds child shapes in the order of children, so Bullet's child index can be used
  // directly as an index here.
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->children.size()) return b->children[childIndex];
  // Without a usable index a body with one volume is still unambiguous; with several, the answer
  // is null.
  return b->children.size() == 1 ? b->children[0] : nullptr;
}

// Null for static volumes and untagged objects. A kinematic volume has its own Bullet object but
// still reports the body it belongs to.
BodyProxy* PhysicsWorldImpl::OwnerOf(const btCollisionObject* obj) {
  auto* tag = static_cast<ProxyTag*>(obj->getUserPointer());
  if (!tag) return nullptr;
  if (tag->kind == ProxyTag::Kind::Body) return static_cast<BodyProxy*>(tag);
  return static_cast<ColliderProxy*>(tag)->body;
}

BodyProxy* PhysicsWorldImpl::FindBody(const Collider& c) const {
  // Starts at the collider's own object and climbs to the root, so the nearest registered body
  // wins: a volume on a wheel below a car moves with the car unless the wheel has a body itself.
  for (const Transform* t = &c.gameObject().transform(); t; t = t->parent()) {
    for (auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->proxy_) return rb->proxy_;
  }
  return nullptr;
}

ColliderProxy::Mode PhysicsWorldImpl::ModeFor(const ColliderProxy& p) const {
  // Under a dynamic body, solid volumes merge into one compound. A trigger cannot, because
  // Bullet's no-response flag applies to a whole object and not to one child, so it gets a
  // separate object that follows along.
  if (!p.body) return ColliderProxy::Mode::Static;
  if (p.body->kinematic) return ColliderProxy::Mode::Kinematic;
  return p.collider->isTrigger ? ColliderProxy::Mode::Follower : ColliderProxy::Mode::Compound;
}

// ---- shapes ------------------------------------------------------------------------------------

bool PhysicsWorldImpl::BuildShape(ColliderProxy& p, const ColliderShape& s, const Vec3& scale,
                                  bool needConvex) {
  const std::string& name = p.collider->gameObject().name();
  // Rejects the input with one warning. Rebuild clears warned when the shape or scale changes, so
  // the same bad values are not logged again on later rebuilds.
  auto bad = [&](const std::string& why) {
    if (!p.warned) Log::Warn(KindName(s.kind), " on '", name, "': ", why, "; it takes no part in physics");
    p.warned = true;
    return false;
  };
  if (!Finite(scale)) return bad("the scale is not a number");
  Vec3 sc = glm::abs(scale);
  if (sc.x < 1e-6f || sc.y < 1e-6f || sc.z < 1e-6f) return bad("the scale has a zero axis");
  if ((scale.x < 0 || scale.y < 0 || scale.z < 0) && !p.warned) {
    Log::Warn(KindName(s.kind), " on '", name, "': negative scale, the volume uses its absolute value");
    p.warned = true;
  }
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      // Bullet takes half extents: a size of (2, 1, 4) under a scale of (1, 2, 0.5) gives (1, 1,
      // 1), and a volume of 8.
      Vec3 he = glm::abs(s.size) * sc * 0.5f;
      if (!Finite(he) || he.x <= 0 || he.y <= 0 || he.z <= 0) return bad("the size has a zero axis");
      auto box = std::make_unique<btBoxShape>(ToBt(he));
      // The collision margin shrinks with thin boxes so that it stays well inside them: a smallest
      // half extent of 0.1 gives 0.025, while 0.5 would give 0.125 and is held at 0.04.
      box->setMargin(std::min<btScalar>(0.04f, 0.25f * std::min({he.x, he.y, he.z})));
      p.volume = 8 * he.x * he.y * he.z;
      p.shape = std::move(box);
      return true;
    }
    case ColliderShape::Kind::Sphere: {
      // A sphere cannot become an ellipsoid, so the largest axis scale is used: radius 0.5 under
      // (1, 3, 2) becomes 1.5.
      float r = std::abs(s.radius) * std::max({sc.x, sc.y, sc.z});
      if (!(r > 0) || !std::isfinite(r)) return bad("the radius is zero");
      p.shape = std::make_unique<btSphereShape>(r);
      p.volume = 4.0f / 3.0f * kPi * r * r * r;
      return true;
    }
    case ColliderShape::Kind::Capsule: {
      int a = std::clamp(s.axis, 0, 2);
      // The radius follows the larger of the two scales across the capsule's axis; the height
      // follows the scale along it.
      float across = a == 0 ? std::max(sc.y, sc.z) : a == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y);
      float r = std::abs(s.radius) * across;
      float h = std::abs(s.height) * sc[a];
      if (!(r > 0) || !std::isfinite(r) || !std::isfinite(h)) return bad("the radius is zero");
      // Bullet's capsule height excludes the caps. Height 2 with radius 0.5 leaves a cylinder of
      // 1; height 0.8 leaves nothing and the shape becomes a plain sphere.
      float cylinder = std::max(0.0f, h - 2 * r);
      if (cylinder <= 0)
        p.shape = std::make_unique<btSphereShape>(r);
      else if (a == 0)
        p.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (a == 1)
        p.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      else
        p.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      p.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
      return true;
    }
    case ColliderShape::Kind::Mesh: {
      // ColliderShape carries only a version number for meshes, so the triangles are read from the
      // component itself. The cast relies on Kind::Mesh being reported by a MeshCollider.
      auto& mc = static_cast<const MeshCollider&>(*p.collider);
      const size_t nv = mc.vertices.size();
      p.meshVertices.clear();
      p.meshIndices.clear();
      size_t dropped = 0;
      // Stops before an incomplete last triangle: seven indices give two triangles and one left
      // over. An index past the vertices would make Bullet read outside the array, so such a
      // triangle is dropped whole.
      for (size_t i = 0; i + 2 < mc.triangles.size(); i += 3) {
        uint32_t a = mc.triangles[i], b = mc.triangles[i + 1], c = mc.triangles[i + 2];
        if (a >= nv || b >= nv || c >= nv) {
          ++dropped;
          continue;
        }
        p.meshIndices.insert(p.meshIndices.end(),
                             {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
      }
      if (dropped || mc.triangles.size() % 3)
        Log::Warn("MeshCollider on '", name, "': ", dropped, " triangles index past the ", nv,
                  " vertices and ", mc.triangles.size() % 3, " indices are left over; they are ignored");
      if (p.meshIndices.empty()) return bad("the mesh has no triangles");
      Vec3 lo(1e30f), hi(-1e30f);
      p.meshVertices.reserve(nv * 3);
      for (const Vec3& v : mc.vertices) {
        Vec3 w = v * sc;
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
        // Stored without the scale, which the triangle shape applies later; only the bounds above
        // are measured scaled.
        p.meshVertices.insert(p.meshVertices.end(), {v.x, v.y, v.z});
      }
      Vec3 extent = hi - lo;
      // The bounding box stands in for the mesh's volume as a mass weight. The floor on each side
      // keeps a perfectly flat mesh from weighing nothing.
      p.volume = std::max(extent.x, 1e-3f) * std::max(extent.y, 1e-3f) * std::max(extent.z, 1e-3f);
      if (needConvex || s.convex) {
        if (needConvex && !s.convex && !p.warned) {
          Log::Warn("MeshCollider on '", name,
                    "': a moving body cannot carry a concave surface; using its convex hull");
          p.warned = true;
        }
        auto hull = std::make_unique<btConvexHullShape>();
        // The false postpones the bounds update until all points are in; recalcLocalAabb then does
        // it once.
        for (const Vec3& v : mc.vertices) hull->addPoint(ToBt(v * sc), false);
        hull->recalcLocalAabb();
        p.shape = std::move(hull);
        return true;
      }
      // Tried before the triangle tree. When it declines, the proxy is unchanged and the code
      // below still has its indices and vertices.
      if (BuildHeightfield(p, mc, sc)) return true;
      const int triangles = static_cast<int>(p.meshIndices.size() / 3);
      // This array only points into meshIndices and meshVertices, so neither may be resized or
      // freed while the shape exists.
      p.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
          triangles, p.meshIndices.data(), 3 * sizeof(int), static_cast<int>(nv), p.meshVertices.data(),
          static_cast<int>(3 * sizeof(float)));
      auto tree = std::make_unique<btBvhTriangleMeshShape>(p.meshArrays.get(), true);
      if (sc == Vec3(1)) {
        p.shape = std::move(tree);
      } else {
        // The scaled shape is a wrapper that refers to the unscaled tree, so inner has to keep
        // that tree alive.
        p.shape = std::make_unique<btScaledBvhTriangleMeshShape>(tree.get(), ToBt(sc));
        p.inner = std::move(tree);
      }
      return true;
    }
  }
  return false;
}

// Succeeds only if the vertex count, every index and every x and z position fit the grid. The
// proxy is written to after the last check, so a false return leaves it as it was.
bool PhysicsWorldImpl::BuildHeightfield(ColliderProxy& p, const MeshCollider& mc, const Vec3& sc) {
  // The grid a terrain is built as: (R + 1)² vertices, row by row along +z, each row along +x at
  // even steps, and per cell the two triangles (c, k) (c, k + 1) (c + 1, k) and (c + 1, k)
  // (c, k + 1) (c + 1, k + 1) in cell order. Bullet's heightfield cuts its cells the same way, so
  // it collides with the very same triangles, without a tree to build over them.
  const std::vector<Vec3>& v = mc.vertices;
  // Rounding and then squaring back tests for a square count: 9 vertices give a side of 3, while
  // 10 also round to 3 but fail because 3 * 3 is not 10.
  const auto side = static_cast<size_t>(std::llround(std::sqrt(static_cast<double>(v.size()))));
  if (side < 2 || side * side != v.size() || side > (1u << 15)) return false;
  const size_t r = side - 1;
  // Six indices per cell: a side of 3 has 2 by 2 cells and so needs exactly 24.
  if (mc.triangles.size() != r * r * 6) return false;
  for (size_t k = 0, t = 0; k < r; ++k)
    for (size_t c = 0; c < r; ++c, t += 6) {
      // The index of vertex (c + 1, k); a + r is then (c, k + 1), one row on and one back. For the
      // first cell with a side of 3, a is 1 and the expected triangles are (0, 3, 1) and (1, 3,
      // 4).
      const size_t a = c + 1 + k * side;
      const uint32_t* tri = &mc.triangles[t];
      if (tri[0] != a - 1 || tri[1] != a + r || tri[2] != a || tri[3] != a || tri[4] != a + r ||
          tri[5] != a + r + 1)
        return false;
    }
  const Vec3 origin = v.front();
  const float dx = (v[r].x - origin.x) / static_cast<float>(r);
  const float dz = (v[r * side].z - origin.z) / static_cast<float>(r);
  // Rows must advance along +x and +z; the negated form turns away NaN as well.
  if (!(dx > 0) || !(dz > 0)) return false;
  // Scales with the grid's extent, since float rounding grows with it: a grid 1000 units wide may
  // be off by 0.01, a small one by 0.00001.
  const float tolerance = 1e-5f * std::max({std::abs(dx) * r, std::abs(dz) * r, 1.0f});
  float lo = v.front().y, hi = v.front().y;
  for (size_t i = 0; i < side; ++i)
    for (size_t j = 0; j < side; ++j) {
      const Vec3& q = v[j + i * side];
      if (std::abs(q.x - (origin.x + dx * j)) > tolerance || std::abs(q.z - (origin.z + dz * i)) > tolerance)
        return false;
      lo = std::min(lo, q.y);
      hi = std::max(hi, q.y);
    }
  p.heights.resize(v.size());
  // Bullet reads the heights in place and does not copy them, so they live in the proxy for as
  // long as the shape.
  for (size_t n = 0; n < v.size(); ++n) p.heights[n] = v[n].y;
  auto field = std::make_unique<btHeightfieldTerrainShape>(static_cast<int>(side), static_cast<int>(side),
                                                           p.heights.data(), lo, hi, 1, false);
  // The field itself has a spacing of 1 between samples, so the grid step is folded into the scale
  // for x and z; the heights need only the object's scale.
  field->setLocalScaling(btVector3(dx * sc.x, sc.y, dz * sc.z));
  // Bullet centres the field on its own origin: the grid's middle, halfway between its lowest and
  // highest point.
  p.shapeOffset = Vec3(origin.x + 0.5f * dx * r, 0.5f * (lo + hi), origin.z + 0.5f * dz * r);
  p.shape = std::move(field);
  // The field does not use the triangle copies, so their memory is given back.
  p.meshIndices = {};
  p.meshVertices = {};
  return true;
}

btTransform PhysicsWorldImpl::ColliderPose(const ColliderProxy& p) const {
  const Transform& t = p.collider->gameObject().transform();
  // Scale affects where the centre lands but is not part of the returned pose, as it is already
  // built into the shape. This reads applied and shapeOffset, so both must be current before the
  // call.
  Vec3 pos = t.TransformPoint(p.applied.center + p.shapeOffset);
  return btTransform(ToBt(t.rotation()), ToBt(pos));
}

// Undoes Rebuild and can be called repeatedly. It leaves body and mode as they are, so callers
// that change the owner set those themselves.
void PhysicsWorldImpl::Detach(ColliderProxy& p) {
  if (p.object) {
    world->removeCollisionObject(p.object.get());
    p.object.reset();
  }
  if (p.body) {
    auto& ch = p.body->children;
    auto it = std::find(ch.begin(), ch.end(), &p);
    if (it != ch.end()) {
      // The compound must stop pointing at the shape before the shape goes.
      if (p.body->compound && p.shape) p.body->compound->removeChildShape(p.shape.get());
      ch.erase(it);
      // The remaining volumes need a new centre of mass and inertia, which the next BuildCompound
      // works out.
      p.body->dirty = true;
    }
  }
  // Freed from the outside in: the shape may point at inner, inner at meshArrays, and a
  // heightfield at heights.
  p.shape.reset();
  p.inner.reset();
  p.meshArrays.reset();
  p.heights = {};
  p.shapeOffset = Vec3(0);
}

void PhysicsWorldImpl::Rebuild(ColliderProxy& p, const ColliderShape& s, const Vec3& scale) {
  Detach(p);
  // Has to be compared before the next lines overwrite the old values.
  const bool shapeChanged = s != p.applied || scale != p.appliedScale;
  if (shapeChanged) p.warned = false;  // new input, new verdict
  p.applied = s;
  p.appliedScale = scale;
  p.trigger = p.collider->isTrigger;
  p.mode = ModeFor(p);
  // Bullet cannot simulate a concave mesh as a moving body, so volumes under a dynamic body ask
  // for a convex shape; static and kinematic ones may stay concave.
  const bool moving = p.mode == ColliderProxy::Mode::Compound || p.mode == ColliderProxy::Mode::Follower;
  // The rejected values are already recorded as applied, so Sync does not try them again until
  // something changes.
  if (!BuildShape(p, s, scale, moving)) return;

  const btTransform pose = ColliderPose(p);
  // Contacts are still found with this flag, but the solver does not act on them.
  const int triggerFlag = p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  switch (p.mode) {
    case ColliderProxy::Mode::None:
      break;
    case ColliderProxy::Mode::Static: {
      p.object = std::make_unique<btCollisionObject>();
      p.object->setCollisionShape(p.shape.get());
      p.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | triggerFlag);
      p.object->setWorldTransform(pose);
      // With forced bounds updates off, Bullet skips the bounds of inactive objects, so Place has
      // to refresh them when a static volume moves.
      p.object->setActivationState(ISLAND_SLEEPING);
      // The tag must be in place before the object is added, because adding can form pairs at once
      // and PairFilter reads the owner through it.
      p.object->setUserPointer(static_cast<ProxyTag*>(&p));
      world->addCollisionObject(p.object.get(), kStaticGroup, kAllGroups ^ kStaticGroup);
      break;
    }
    case ColliderProxy::Mode::Kinematic: {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p.shape.get());
      auto body = std::make_unique<btRigidBody>(info);
      // A mass of 0 makes Bullet mark the body static, so that flag is swapped for the kinematic
      // one.
      body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT | triggerFlag);
      body->setWorldTransform(pose);
      // Bullet derives a kinematic body's velocity from the difference between these two poses.
      // Starting them equal means it begins at rest; Place later moves only the world pose, so
      // motion shows up as speed.
      body->setInterpolationWorldTransform(pose);
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setUserPointer(static_cast<ProxyTag*>(&p));
      // Bullet's default filter puts kinematic bodies with the static ones, where they never meet
      // static volumes; a body flown by its transform into a building must report the contact.
      world->addRigidBody(body.get(), kDefaultGroup, kAllGroups);
      p.object = std::move(body);
      break;
    }
    case ColliderProxy::Mode::Follower: {
      // Followers are not in the body's children, so WriteBack does not mark their transforms as
      // seen; the next Sync notices the move and places them.
      p.object = std::make_unique<btCollisionObject>();
      p.object->setCollisionShape(p.shape.get());
      p.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
      p.object->setWorldTransform(pose);
      p.object->setActivationState(DISABLE_DEACTIVATION);
      p.object->setUserPointer(static_cast<ProxyTag*>(&p));
      world->addCollisionObject(p.object.get(), kDefaultGroup, kAllGroups);
      break;
    }
    case ColliderProxy::Mode::Compound:
      // No Bullet object of its own: the volume becomes part of the body when the second half of
      // Sync runs BuildCompound.
      p.body->children.push_back(&p);
      p.body->dirty = true;
      break;
  }
}

void PhysicsWorldImpl::Place(ColliderProxy& p) {
  // A volume whose input was rejected has no shape and no object to move.
  if (!p.shape) return;
  const btTransform pose = ColliderPose(p);
  switch (p.mode) {
    case ColliderProxy::Mode::Static:
    case ColliderProxy::Mode::Kinematic:
    case ColliderProxy::Mode::Follower:
      p.object->setWorldTransform(pose);
      world->updateSingleAabb(p.object.get());
      break;
    case ColliderProxy::Mode::Compound: {
      // A volume moved on its own inside its body reshapes the body; one carried along does not.
      const Transform& bt = p.body->rb->gameObject().transform();
      btTransform frame(ToBt(bt.rotation()), ToBt(bt.position()));
      btTransform local = frame.inverse() * pose;
      // The limit is on the squared distance, so it means 0.0001 units; it keeps rounding noise
      // from a moving body from triggering rebuilds. The outer absolute value is needed because q
      // and -q are the same rotation.
      if ((local.getOrigin() - p.childLocal.getOrigin()).length2() > 1e-8f ||
          std::abs(std::abs(local.getRotation().dot(p.childLocal.getRotation())) - 1) > 1e-6f)
        p.body->dirty = true;
      break;
    }
    case ColliderProxy::Mode::None:
      break;
  }
}

// ---- bodies ------------------------------------------------------------------------------------

void PhysicsWorldImpl::DestroyBullet(BodyProxy& b) {
  // The body leaves the world first and is freed before the compound it points at.
  if (b.body && b.inWorld) world->removeRigidBody(b.body.get());
  b.inWorld = false;
  b.body.reset();
  b.compound.reset();
  b.dirty = true;
}

void PhysicsWorldImpl::BuildCompound(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  btVector3 v = ToBt(rb.velocity_), w = ToBt(rb.angularVelocity_);
  if (b.body) {
    // Velocities stored on the component win when hasVelocity_ is set; otherwise an existing body
    // keeps its current motion through the rebuild. A body built for the first time starts with
    // the stored values either way.
    if (!rb.hasVelocity_) {
      v = b.body->getLinearVelocity();
      w = b.body->getAngularVelocity();
    }
    if (b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  rb.hasVelocity_ = false;

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  const Transform& t = rb.gameObject().transform();
  const btTransform frame(ToBt(t.rotation()), ToBt(t.position()));
  const btTransform toLocal = frame.inverse();
  // Uniform density: the centre of mass is the volume-weighted centre of the volumes.
  btVector3 com(0, 0, 0);
  btScalar total = 0;
  for (ColliderProxy* ch : b.children) {
    ch->childLocal = toLocal * ColliderPose(*ch);
    btScalar weight = std::max(ch->volume, 1e-6f);
    // For example, a volume of 1 at x = 0 and one of 3 at x = 4 put the centre of mass at x = 3.
    // With no volumes it stays at the object's origin.
    com += ch->childLocal.getOrigin() * weight;
    total += weight;
  }
  if (total > 0) com /= total;
  b.comLocal = com;
  for (ColliderProxy* ch : b.children) {
    btTransform local = ch->childLocal;
    // Bullet takes a body's origin as its centre of mass, so the children are shifted back by com;
    // the pose below adds it again and WriteBack takes it off.
    local.setOrigin(local.getOrigin() - com);
    compound->addChildShape(local, ch->shape.get());
  }

  float mass = rb.mass;
  if (!(mass > 0) || !std::isfinite(mass)) {
    if (!b.warnedMass)
      Log::Warn("Rigidbody on '", rb.gameObject().name(), "': a dynamic body needs a mass above 0 (", mass,
                "); it moves with a mass of 1");
    b.warnedMass = true;
    mass = 1;
  } else {
    b.warnedMass = false;
  }
  // Keeps the value as written and not the replacement of 1, because SyncBody compares it with
  // rb.mass; otherwise a mass of 0 would cause a rebuild in every Sync.
  b.mass = rb.mass;
  btVector3 inertia(mass / 6, mass / 6, mass / 6);  // a unit cube, for a body with no volume yet
  if (!b.children.empty()) compound->calculateLocalInertia(mass, inertia);

  const btTransform pose = frame * btTransform(btQuaternion::getIdentity(), com);
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    b.body = std::make_unique<btRigidBody>(info);
  } else {
    b.body->setCollisionShape(compound.get());
    b.body->setMassProps(mass, inertia);
  }
  // Assigning frees the previous compound, so this must come after the body has been pointed at
  // the new one.
  b.compound = std::move(compound);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.body->setUserPointer(static_cast<ProxyTag*>(&b));
  // The world-space inertia depends on the rotation just set, and ApplyPending may apply torque
  // before Bullet's step would refresh it.
  b.body->updateInertiaTensor();
  b.drag = -1;  // re-applied below
  // Stored as the opposite so that Sync sees a difference and sets the gravity flag and value
  // again for the body just added.
  b.useGravity = !rb.useGravity;
  world->addRigidBody(b.body.get(), kDefaultGroup, kAllGroups);
  b.inWorld = true;
  b.body->setLinearVelocity(v);
  b.body->setAngularVelocity(w);
  b.body->activate(true);
  // Marks this pose as known, so the version check that follows in Sync does not take it for a
  // move by code.
  b.version = CleanVersion(t);
  b.dirty = false;
}

void PhysicsWorldImpl::SyncBody(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  if (rb.isKinematic != b.kinematic) {
    b.kinematic = rb.isKinematic;
    // Turning kinematic drops the single dynamic body; the collider pass then gives each volume
    // its own kinematic object, because ModeFor has changed.
    if (b.kinematic)
      DestroyBullet(b);
    else
      b.dirty = true;
  }
  if (!b.kinematic && rb.mass != b.mass) b.dirty = true;
}

// ---- sync and step -----------------------------------------------------------------------------

void PhysicsWorldImpl::Sync() {
  // The order of the three passes matters: ModeFor reads the kinematic flag updated here, and the
  // collider pass fills the child lists and dirty flags from which the last pass builds bodies.
  for (auto& b : bodies) SyncBody(*b);
  for (auto& up : colliders) {
    ColliderProxy& p = *up;
    const Transform& t = p.collider->gameObject().transform();
    const bool moved = !p.versionKnown || t.version() != p.version;
    // Finding the body climbs the hierarchy and inspects components, so it is done only after a
    // move or when the set of bodies has changed.
    if (moved || p.recheck) {
      p.recheck = false;
      BodyProxy* nb = FindBody(*p.collider);
      if (nb != p.body) {
        // Detach looks the volume up in the old body's child list, so it must run before body is
        // replaced.
        Detach(p);
        p.body = nb;
        p.mode = ColliderProxy::Mode::None;
      }
    }
    const ColliderShape s = p.collider->shape();
    // The scale can only differ after a move, so the remembered one is reused otherwise.
    const Vec3 scale = moved ? t.lossyScale() : p.appliedScale;
    if (p.mode != ModeFor(p) || s != p.applied || p.collider->isTrigger != p.trigger ||
        scale != p.appliedScale)
      Rebuild(p, s, scale);
    else if (moved)
      Place(p);
    p.version = CleanVersion(t);
    p.versionKnown = true;
  }
  for (auto& up : bodies) {
    BodyProxy& b = *up;
    if (b.kinematic) continue;
    Rigidbody& rb = *b.rb;
    if (b.dirty || !b.body) BuildCompound(b);
    const Transform& t = rb.gameObject().transform();
    if (t.version() != b.version) {
      // Moved by code: the body jumps there and keeps its velocity.
      const btTransform frame(ToBt(t.rotation()), ToBt(t.position()));
      // The transform gives the object's origin, while Bullet's pose is that of the centre of
      // mass.
      const btTransform pose = frame * btTransform(btQuaternion::getIdentity(), b.comLocal);
      b.body->setWorldTransform(pose);
      b.body->setInterpolationWorldTransform(pose);
      world->updateSingleAabb(b.body.get());
      b.body->activate(true);
      b.version = CleanVersion(t);
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
      b.body->setDamping(Damping(rb.drag), Damping(rb.angularDrag));
      b.drag = rb.drag;
      b.angularDrag = rb.angularDrag;
    }
    if (rb.useGravity != b.useGravity) {
      b.useGravity = rb.useGravity;
      if (rb.useGravity) {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(world->getGravity());
      } else {
        // The flag only makes later world gravity changes pass this body by; the gravity already
        // stored in it has to be zeroed as well.
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
      }
      // A sleeping body would otherwise hang where it is after gravity is switched on.
      b.body->activate(true);
    }
  }
}

void PhysicsWorldImpl::ApplyPending(BodyProxy& b, float dt) {
  Rigidbody& rb = *b.rb;
  if (b.body && !b.kinematic) {
    btRigidBody& body = *b.body;
    // Forces and torques act over the step, impulses at once. A force of 10 over 0.02 s is an
    // impulse of 0.2, which speeds up a mass of 2 by 0.1; dv and dw skip the mass.
    const Vec3 j = rb.impulse_ + rb.force_ * dt;
    const Vec3 dv = rb.velocityChange_ + rb.acceleration_ * dt;
    const Vec3 l = rb.angularImpulse_ + rb.torque_ * dt;
    const Vec3 dw = rb.angularVelocityChange_ + rb.angularAcceleration_ * dt;
    bool pushed = false;
    // A value with NaN or infinity in it is dropped, since it would spoil the body's velocity and
    // then its pose.
    if (j != Vec3(0) && Finite(j)) body.applyCentralImpulse(ToBt(j)), pushed = true;
    if (dv != Vec3(0) && Finite(dv))
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(dv)), pushed = true;
    if (l != Vec3(0) && Finite(l)) body.applyTorqueImpulse(ToBt(l)), pushed = true;
    if (dw != Vec3(0) && Finite(dw))
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(dw)), pushed = true;
    // Only a real push wakes the body, so an undisturbed one can stay asleep.
    if (pushed) body.activate(true);
    // Taken after the pushes but before Bullet's step, so these are the velocities without the
    // effect of this step's gravity and collisions.
    b.velBefore = body.getLinearVelocity();
    b.angBefore = body.getAngularVelocity();
  }
  // Cleared for kinematic bodies too; otherwise pushes would pile up and all act at once when the
  // body turns dynamic.
  rb.impulse_ = rb.force_ = rb.velocityChange_ = rb.acceleration_ = Vec3(0);
  rb.angularImpulse_ = rb.torque_ = rb.angularVelocityChange_ = rb.angularAcceleration_ = Vec3(0);
}

void PhysicsWorldImpl::WriteBack() {
  for (auto& up : bodies) {
    BodyProxy& b = *up;
    // A sleeping body has not moved, so its transform and version are left alone.
    if (b.kinematic || !b.body || !b.inWorld || !b.body->isActive()) continue;
    const btTransform& pose = b.body->getWorldTransform();
    Transform& t = b.rb->gameObject().transform();
    // Steps back from the centre of mass to the object's origin, with the offset turned by the
    // body's rotation. Unrotated, a centre 1 above the origin at y = 5 puts the object at y = 4.
    const btVector3 origin = pose.getOrigin() - pose.getBasis() * b.comLocal;
    t.SetPositionAndRotation(ToVec(origin), glm::normalize(ToQuat(pose.getRotation())));
    b.version = CleanVersion(t);
    // The volumes moved with the body, not on their own; without this the next Sync would look up
    // and place each of them again.
    for (ColliderProxy* ch : b.children) ch->version = CleanVersion(ch->collider->gameObject().transform());
  }
}

void PhysicsWorldImpl::Step(float dt) {
  // Zero, negative, NaN and infinite times are ignored altogether: no sync, no contacts, and
  // pending forces wait for the next valid step.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Sync();
  for (auto& b : bodies) ApplyPending(*b, dt);
  // With 0 as the substep limit Bullet advances by exactly dt in one go, without saving up time or
  // interpolating poses.
  world->stepSimulation(dt, 0, dt);
  ++steps;
  // Comes before the contacts so that the transforms already match the new poses when contacts are
  // dispatched.
  WriteBack();
  CollectContacts();
  DispatchContacts();
}

// Returns a reference to a buffer that the next call clears, so callers should copy lines they
// want to keep. It is empty while debug drawing is off.
const std::vector<DebugLine>& PhysicsWorldImpl::DebugLines() {
  lines_.clear();
  if (!debugDraw) return lines_;
  // Picks up edits made since the last step, so the lines match the current transforms.
  Sync();
  world->setDebugDrawer(drawer_.get());
  world->debugDrawWorld();
  // The drawer is attached only for this call, so Bullet has none while it steps.
  world->setDebugDrawer(nullptr);
  return lines_;
}

}  // namespace engine
