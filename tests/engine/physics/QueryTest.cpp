// Ray casts, sphere sweeps and overlap spheres.
#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

// Places volumes at known spots and compares what rays, swept spheres and overlap spheres report
// with distances worked out by hand. Tests build a scene and query the world straight away, mostly
// without a physics step, because queries bring volumes up to date from their transforms. Rays and
// sweeps order their results by distance, while overlaps come in the order the volumes joined.
// Results go into a RaycastHit or vector passed in by the test. The last test goes through the
// Physics facade on an engine that has no world.
class QueryTest : public PhysicsTest {};

// Marks an object as belonging to a target, for lookups from a hit.
class TargetMark : public Component {};

TEST_F(QueryTest, RaycastGivesTheNearestHitWithItsDetails) {
  BoxCollider* near = Box("Near", Vec3(0, 0, 5), Vec3(2));
  Box("Far", Vec3(0, 0, 10), Vec3(2));
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast(Vec3(0), axis::kForward * 3.0f, hit, 100));  // length of direction is ignored
  // The near box is 2 deep around z = 5, so its front face is at z = 4. Had the direction's length
  // of 3 been used as a scale, the distance would not come out as 4.
  EXPECT_EQ(hit.collider, near);
  EXPECT_EQ(hit.gameObject(), &near->gameObject());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  // The face is at 4, so a reach of 3.9 stops just short of it. A zero direction counts as a miss.
  EXPECT_FALSE(world->Raycast(Vec3(0), axis::kForward, hit, 3.9f));
  EXPECT_FALSE(world->Raycast(Vec3(0), Vec3(0), hit, 100));
  EXPECT_FALSE(world->Raycast(Vec3(0), axis::kUp, hit, 100));
}

TEST_F(QueryTest, RaycastSkipsTriggersWhenAsked) {
  BoxCollider* trigger = Box("Trigger", Vec3(0, 0, 3), Vec3(1), true);
  BoxCollider* wall = Box("Wall", Vec3(0, 0, 6), Vec3(1));
  RaycastHit hit;
  // Triggers are hit by default; a caller that wants solid volumes must pass
  // QueryTriggers::Ignore.
  ASSERT_TRUE(world->Raycast(Vec3(0), axis::kForward, hit, 20));
  EXPECT_EQ(hit.collider, trigger);
  ASSERT_TRUE(world->Raycast(Vec3(0), axis::kForward, hit, 20, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider, wall);
  std::vector<RaycastHit> hits;
  EXPECT_EQ(world->RaycastAll(Vec3(0), axis::kForward, hits, 20, QueryTriggers::Ignore), 1u);
  EXPECT_EQ(world->RaycastAll(Vec3(0), axis::kForward, hits, 20), 2u);
}

TEST_F(QueryTest, RaycastAllGivesEachVolumeOnceNearestFirst) {
  // Created farthest first, so creation order cannot pass for distance order. Front faces lie half
  // a unit before the centres: 2.5 for A, 5.5 for B and 8.5 for C.
  Box("C", Vec3(0, 0, 9));
  Sphere("A", Vec3(0, 0, 3));
  Box("B", Vec3(0, 0, 6), Vec3(1), true);
  Box("Aside", Vec3(3, 0, 6));
  std::vector<RaycastHit> hits;
  ASSERT_EQ(world->RaycastAll(Vec3(0), axis::kForward, hits, 20), 3u);
  EXPECT_EQ(hits[0].gameObject()->name(), "A");
  EXPECT_EQ(hits[1].gameObject()->name(), "B");
  EXPECT_EQ(hits[2].gameObject()->name(), "C");
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3f);
}

TEST_F(QueryTest, RayFromInsideAVolumeDoesNotHitIt) {
  // A missile probing ahead from inside its own volume must see what lies in front.
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    // Earlier rounds leave their objects in the world, so rounds sit 100 apart in z, far beyond
    // the ray's reach of 10.
    GameObject* missile = Object("Missile", Vec3(0, 0, 100 * kind));
    if (kind == 0) missile->AddComponent<BoxCollider>();
    if (kind == 1) missile->AddComponent<SphereCollider>();
    // The capsule is laid along the ray, so the ray must leave through its rounded end rather than
    // its side.
    if (kind == 2) missile->AddComponent<CapsuleCollider>()->direction = CapsuleCollider::Direction::Z;
    BoxCollider* ahead = Box("Ahead", Vec3(0, 0, 100 * kind + 4));
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast(missile->transform().position(), axis::kForward, hit, 10));
    EXPECT_EQ(hit.collider, ahead);
  }
}

TEST_F(QueryTest, SphereCastReturnsHitsOrderedByDistance) {
  // Placed out of order, and off the centre line but within the sphere's reach.
  Box("Third", Vec3(1.5f, 0, 12));
  // This box spans x from -1.7 to -0.7. Its nearest edge is 0.7 from the centre line, inside the
  // sphere's radius of 1.5, although a thin ray along the line would miss it.
  Box("First", Vec3(-1.2f, 0, 4));
  Sphere("Second", Vec3(0, 1.5f, 8));
  // Its nearest face is at x = 3.5, outside the radius of 1.5. Beyond is on the line but its face,
  // at z = 29.5, is out of range for a sweep of 15.
  Box("Missed", Vec3(4, 0, 8));
  Box("Beyond", Vec3(0, 0, 30));
  std::vector<RaycastHit> hits;
  ASSERT_EQ(world->SphereCastAll(Vec3(0), 1.5f, axis::kForward, hits, 15), 3u);
  EXPECT_EQ(hits[0].gameObject()->name(), "First");
  EXPECT_EQ(hits[1].gameObject()->name(), "Second");
  EXPECT_EQ(hits[2].gameObject()->name(), "Third");
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
  // The first box's face at z = 3.5 meets the sphere's rim about 2.76 units in.
  EXPECT_NEAR(hits[0].distance, 3.5f - std::sqrt(1.5f * 1.5f - 0.7f * 0.7f), 0.05f);
  EXPECT_NEAR(hits[0].point.z, 3.5f, 0.05f);
  RaycastHit first;
  ASSERT_TRUE(world->SphereCast(Vec3(0), 1.5f, axis::kForward, first, 15));
  // The single cast must agree with the first entry of the full list.
  EXPECT_EQ(first.collider, hits[0].collider);
}

TEST_F(QueryTest, SphereCastReportsVolumesOverlappingAtTheStartFirst) {
  BoxCollider* around = Box("Around", Vec3(0.5f, 0, 0));
  Box("Ahead", Vec3(0, 0, 5));
  std::vector<RaycastHit> hits;
  ASSERT_EQ(world->SphereCastAll(Vec3(0), 1, axis::kForward, hits, 10), 2u);
  // A volume touched at the start has no meeting point along the sweep, so it is reported at
  // distance 0, with a normal that points back against the direction.
  EXPECT_EQ(hits[0].collider, around);
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_NEAR(hits[0].normal.z, -1, 1e-4f);
  // The front face at z = 4.5 is met by a sphere of radius 1 after 3.5 units.
  EXPECT_GT(hits[1].distance, 3.4f);
}

TEST_F(QueryTest, OverlapSphereFindsEveryTouchingVolume) {
  BoxCollider* box = Box("Box", Vec3(1, 0, 0));
  BoxCollider* trigger = Box("Zone", Vec3(0), Vec3(4), true);
  GameObject* crate = Object("Crate", Vec3(0, 0.8f, 0));
  auto* body = crate->AddComponent<Rigidbody>();
  body->useGravity = false;
  auto* part = crate->AddComponent<SphereCollider>();
  Box("Away", Vec3(5, 0, 0));
  std::vector<Collider*> found;
  ASSERT_EQ(world->OverlapSphere(Vec3(0), 0.6f, found), 3u);
  EXPECT_EQ(found[0], box);  // in the order they joined
  EXPECT_EQ(found[1], trigger);
  EXPECT_EQ(found[2], part);
  ASSERT_EQ(world->OverlapSphere(Vec3(0), 0.6f, found, QueryTriggers::Ignore), 2u);
  // The same vector held the trigger after the first query, so finding none now also shows that a
  // query replaces the old contents.
  EXPECT_EQ(std::count(found.begin(), found.end(), trigger), 0);
  EXPECT_EQ(world->OverlapSphere(Vec3(0, 0, 10), 0.5f, found), 0u);
}

TEST_F(QueryTest, QueriesSeeVolumesWhereTheirTransformsAreNow) {
  BoxCollider* box = Box("Box", Vec3(0, 0, 5));
  Step();
  // No step follows this move or the changes below, so each cast has to pick up the new state by
  // itself. The front face is now at 8 - 0.5 = 7.5.
  box->transform().SetPosition(Vec3(0, 0, 8));  // moved by code between physics steps
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast(Vec3(0), axis::kForward, hit, 20));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  // Depth becomes 1 * 4 = 4, half of it 2, which puts the face at 8 - 2 = 6.
  box->transform().SetLocalScale(Vec3(1, 1, 4));  // and scaled
  ASSERT_TRUE(world->Raycast(Vec3(0), axis::kForward, hit, 20));
  EXPECT_NEAR(hit.distance, 6, 1e-3f);
  // Size and scale multiply: 2 * 4 = 8 deep, so the face is at 8 - 4 = 4.
  box->size = Vec3(1, 1, 2);  // and resized
  ASSERT_TRUE(world->Raycast(Vec3(0), axis::kForward, hit, 20));
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  // The offset of 0.5 becomes 2 under the scale of 4: the middle moves to 10 and the face to 10 -
  // 4 = 6. An unscaled offset would give 4.5.
  box->center = Vec3(0, 0, 0.5f);  // centre offsets scale with the object
  ASSERT_TRUE(world->Raycast(Vec3(0), axis::kForward, hit, 20));
  EXPECT_NEAR(hit.distance, 6, 1e-3f);
}

TEST_F(QueryTest, HitFindsComponentsOnTheObjectOrItsParents) {
  GameObject* target = Object("Target", Vec3(0, 0, 5));
  auto* mark = target->AddComponent<TargetMark>();
  GameObject* wall = Object("Wall", Vec3(0, 0, 5), &target->transform());
  wall->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(*engine, Vec3(0), axis::kForward, hit, 10));
  EXPECT_EQ(hit.gameObject(), wall);
  // The wall that was hit carries no mark itself; the lookup climbs to its parent. Asking the hit
  // or its collider gives the same answer.
  EXPECT_EQ(hit.GetComponentInParent<TargetMark>(), mark);
  EXPECT_EQ(hit.collider->GetComponentInParent<TargetMark>(), mark);
}

TEST_F(QueryTest, DynamicBodyVolumesAreHitAsThemselves) {
  // A body of two volumes on two objects: each hit names the volume struck.
  GameObject* wreck = Object("Wreck", Vec3(0, 0, 5));
  auto* rb = wreck->AddComponent<Rigidbody>();
  rb->useGravity = false;
  auto* hull = wreck->AddComponent<BoxCollider>();
  GameObject* tower = Object("Tower", Vec3(3, 0, 5), &wreck->transform());
  auto* towerCol = tower->AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast(Vec3(0), axis::kForward, hit, 10));
  EXPECT_EQ(hit.collider, hull);
  // Both volumes hang on one body, so the collider tells the parts apart and rigidbody names what
  // they share.
  EXPECT_EQ(hit.rigidbody, rb);
  ASSERT_TRUE(world->Raycast(Vec3(3, 0, 0), axis::kForward, hit, 10));
  EXPECT_EQ(hit.collider, towerCol);
  std::vector<Collider*> found;
  ASSERT_EQ(world->OverlapSphere(Vec3(3, 0, 5), 0.1f, found), 1u);
  EXPECT_EQ(found[0], towerCol);
  std::vector<RaycastHit> hits;
  ASSERT_EQ(world->SphereCastAll(Vec3(3, 0, 0), 0.2f, axis::kForward, hits, 10), 1u);
  EXPECT_EQ(hits[0].collider, towerCol);
}

TEST_F(QueryTest, MeshColliderIsHitOnItsTriangles) {
  // A 10 x 10 ground patch of two triangles at height 1, on an object scaled 2 in x.
  GameObject* ground = Object("Terrain", Vec3(0));
  ground->transform().SetLocalScale(Vec3(2, 1, 1));
  auto* mesh = ground->AddComponent<MeshCollider>();
  const std::vector<Vec3> v = {{0, 1, 0}, {10, 1, 0}, {0, 1, 10}, {10, 1, 10}};
  // Both triangles are wound so that their normals point up, by the right-hand rule: for the
  // first, the edge along +z crossed with the edge along +x gives +y.
  const std::vector<uint32_t> tri = {0, 2, 1, 1, 2, 3};
  mesh->SetMesh(v, tri);
  RaycastHit hit;
  // x = 15 lies past the mesh's own width of 10 but within the 20 it has once scaled by 2; x = 25
  // below is outside both.
  ASSERT_TRUE(world->Raycast(Vec3(15, 5, 5), -axis::kUp, hit, 10));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.point.y, 1, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  EXPECT_FALSE(world->Raycast(Vec3(25, 5, 5), -axis::kUp, hit, 10));
  std::vector<Collider*> found;
  // The patch is at height 1, so a sphere of radius 0.5 reaches it from 1.3, a gap of 0.3, but not
  // from 1.6, a gap of 0.6.
  EXPECT_EQ(world->OverlapSphere(Vec3(5, 1.3f, 5), 0.5f, found), 1u);
  EXPECT_EQ(world->OverlapSphere(Vec3(5, 1.6f, 5), 0.5f, found), 0u);
}

TEST_F(QueryTest, FacadeWithoutAWorldFindsNothing) {
  LogCapture log;
  // This engine never gets a PhysicsWorld, unlike the fixture's. The box does lie in the ray's
  // path, so the empty answers come from the missing world.
  test::TestEngine bare;
  bare->CreateObject("Box")->AddComponent<BoxCollider>();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(*bare, Vec3(0, 0, -5), axis::kForward, hit));
  EXPECT_TRUE(Physics::OverlapSphere(*bare, Vec3(0), 1).empty());
  EXPECT_TRUE(Physics::SphereCastAll(*bare, Vec3(0, 0, -5), 1, axis::kForward).empty());
}

}  // namespace
}  // namespace physics_test
