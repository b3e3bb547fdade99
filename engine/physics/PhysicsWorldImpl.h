#pragma once
// Inside of the physics world: the Bullet objects that stand for colliders and bodies. Only the
// physics library's own sources include this header; nothing outside engine/physics sees Bullet.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct BodyProxy;
class MeshCollider;

// What a Bullet collision object's user pointer points at.
struct ProxyTag {
  enum class Kind : uint8_t { Collider, Body };
  Kind kind;
  explicit ProxyTag(Kind k) : kind(k) {}
};

struct ColliderProxy : ProxyTag {
  // Static: scenery. Kinematic: follows its transform. Compound: part of a dynamic body's shape.
  // Follower: a trigger of a dynamic body, placed where the body is. None: no usable volume.
  enum class Mode : uint8_t { None, Static, Kinematic, Compound, Follower };

  ColliderProxy() : ProxyTag(Kind::Collider) {}
  Collider* collider = nullptr;
  uint32_t id = 0;  // never reused: contact pairs are keyed by it
  Mode mode = Mode::None;
  BodyProxy* body = nullptr;  // the rigid body it moves with
  ColliderShape applied;
  Vec3 appliedScale{1};
  bool trigger = false;
  uint32_t version = 0;
  bool versionKnown = false;
  bool recheck = false;  // a body came or went: look again for the one above
  bool warned = false;   // bad input reported for the current shape

  std::unique_ptr<btCollisionShape> shape;  // what Bullet collides with
  std::unique_ptr<btCollisionShape> inner;  // the unscaled triangle tree a scaled shape wraps
  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
  std::vector<float> meshVertices;
  std::vector<int> meshIndices;
  std::vector<float> heights;  // a height grid's samples, row by row (the heightfield reads them)
  Vec3 shapeOffset{0};         // object space: where the shape's own origin lies (a heightfield's centre)
  std::unique_ptr<btCollisionObject> object;  // Static, Kinematic, Follower
  btTransform childLocal;  // Compound: pose in the body's frame (before the centre-of-mass shift)
  float volume = 0;        // for the body's mass distribution
};

struct BodyProxy : ProxyTag {
  BodyProxy() : ProxyTag(Kind::Body) {}
  Rigidbody* rb = nullptr;
  uint32_t id = 0;
  bool kinematic = false;
  std::unique_ptr<btCompoundShape> compound;  // dynamic only
  std::unique_ptr<btRigidBody> body;          // dynamic only
  std::vector<ColliderProxy*> children;       // compound children in child order
  btVector3 comLocal{0, 0, 0};                // centre of mass in the object's frame
  bool dirty = true;                          // compound needs building
  bool inWorld = false;
  uint32_t version = 0;  // transform version after the last write-back
  float mass = 0, drag = -1, angularDrag = -1;
  bool useGravity = true;
  bool warnedMass = false;
  btVector3 velBefore{0, 0, 0}, angBefore{0, 0, 0};  // at the start of the current step
};

class PhysicsWorldImpl {
 public:
  explicit PhysicsWorldImpl(Engine& engine);
  ~PhysicsWorldImpl();

  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  void RemoveObject(GameObject& go);

  // Brings Bullet up to date with the components: new shapes, moved transforms, changed fields.
  void Sync();
  void Step(float dt);

  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
               QueryTriggers q);
  size_t RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                    float maxDistance, QueryTriggers q);
  size_t SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, std::vector<RaycastHit>& hits,
                       float maxDistance, QueryTriggers q);
  size_t OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, QueryTriggers q);
  const std::vector<DebugLine>& DebugLines();

  // Rigidbody's read-out and pushes.
  Vec3 Velocity(const Rigidbody& rb) const;
  void SetVelocity(Rigidbody& rb, const Vec3& v, bool angular);
  Vec3 CenterOfMass(const Rigidbody& rb) const;
  bool IsSleeping(const Rigidbody& rb) const;
  void WakeUp(Rigidbody& rb);
  Vec3 AngularVelocity(const Rigidbody& rb) const;

  // One volume met by a query: where along it (0..1 of its length), the point and the normal.
  struct Found {
    ColliderProxy* proxy;
    btScalar fraction;
    btVector3 point, normal;
  };
  bool Accepts(const btCollisionObject* obj, QueryTriggers q) const;
  void FillHit(const Found& f, float maxDistance, RaycastHit& hit) const;

  // The engine's physics world, or null (engines without physics, such as other systems' tests).
  static PhysicsWorldImpl* Of(Engine& engine);

  // Which collider a contact or query result stands for.
  static ColliderProxy* ProxyOf(const btCollisionObject* obj, int childIndex);
  static BodyProxy* OwnerOf(const btCollisionObject* obj);

  Engine& engine;
  bool debugDraw = false;
  uint64_t steps = 0;
  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  std::vector<std::unique_ptr<BodyProxy>> bodies;

 private:
  struct PendingContact {
    Ref<Collider> a, b;
    Vec3 point{0};
    Vec3 normalOnA{0};  // from b to a
    float speed = 0;
    bool trigger = false;
  };

  BodyProxy* FindBody(const Collider& c) const;
  ColliderProxy::Mode ModeFor(const ColliderProxy& p) const;
  void Rebuild(ColliderProxy& p, const ColliderShape& s, const Vec3& scale);
  bool BuildShape(ColliderProxy& p, const ColliderShape& s, const Vec3& scale, bool needConvex);
  // A mesh laid out as a regular grid of heights becomes a heightfield; false for any other mesh.
  static bool BuildHeightfield(ColliderProxy& p, const MeshCollider& mesh, const Vec3& scale);
  void Detach(ColliderProxy& p);
  void Place(ColliderProxy& p);
  btTransform ColliderPose(const ColliderProxy& p) const;
  void SyncBody(BodyProxy& b);
  void BuildCompound(BodyProxy& b);
  void DestroyBullet(BodyProxy& b);
  void ApplyPending(BodyProxy& b, float dt);
  void WriteBack();
  void CollectContacts();
  void DispatchContacts();
  void Deliver(Collider& self, Collider& other, const PendingContact& e, const Vec3& normal);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btIDebugDraw> drawer_;

 public:
  std::unique_ptr<btDiscreteDynamicsWorld> world;

 private:
  uint32_t nextId_ = 1;
  std::vector<uint64_t> pairs_, previousPairs_;
  std::vector<PendingContact> pending_, dispatching_;
  std::vector<Found> found_;
  std::vector<DebugLine> lines_;
  btSphereShape querySphere_{0.5f};
  btCollisionObject queryObject_;
};

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine
