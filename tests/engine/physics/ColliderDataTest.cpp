// Physics components from scene data, and their copies.
#include <yaml-cpp/yaml.h>

#include "PhysicsFixture.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/RegisterPhysicsComponents.h"

namespace physics_test {
namespace {

// Builds physics components from scene text, clones and templates, then uses rays, overlaps and
// counts to show that they work in the world and not just hold the right values. Types must be
// registered before any text names them, and roots are activated before the world is queried.
// Prototypes stay out of the simulation, while their instances join it.
class ColliderDataTest : public PhysicsTest {
 protected:
  // Runs before each test, so registering the same types again in one process must do no harm.
  void SetUp() override { RegisterPhysicsComponents(); }
};

TEST_F(ColliderDataTest, SceneFileBuildsWorkingVolumesAndBodies) {
  const char* text = R"(
objects:
  - name: Target
    position: [0, 0, 10]
    components:
      - type: BoxCollider
        isTrigger: true
        center: [0, 1, 0]
        size: [4, 2, 4]
  - name: Pillar
    position: [5, 0, 0]
    components:
      - type: CapsuleCollider
        radius: 1
        height: 6
        direction: Z
  - name: Debris
    position: [-5, 0, 0]
    components:
      - type: SphereCollider
        radius: 0.25
      - type: Rigidbody
        mass: 50
        useGravity: false
        drag: 0.5
        angularDrag: 1
        isKinematic: false
  - name: Ramp
    components:
      - type: MeshCollider
        vertices: [[0, 0, 0], [0, 0, 1], [1, 0, 0]]
        triangles: [0, 1, 2]
)";
  // Builds straight from parsed text. No file called test.yaml is written.
  SceneLoader::BuildScene(*engine, YAML::Load(text), "test.yaml", engine->activeScene());
  for (auto* root : engine->activeScene().roots()) engine->Activate(*root);

  auto* box = engine->Find("Target")->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->size, Vec3(4, 2, 4));
  auto* capsule = engine->Find("Pillar")->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->direction, CapsuleCollider::Direction::Z);
  auto* rb = engine->Find("Debris")->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass, 50);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_EQ(rb->drag, 0.5f);

  RaycastHit hit;
  // The centre offset lifts the box to y 0 to 2, so a ray at 1.5 hits only if the offset was read.
  // The near face is at z = 10 - 2 = 8. The box is a trigger, and this query finds it.
  ASSERT_TRUE(world->Raycast(Vec3(0, 1.5f, 0), axis::kForward, hit, 20));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.distance, 8, 1e-3f);
  ASSERT_TRUE(world->Raycast(Vec3(5, 0, -10), axis::kForward, hit, 20));  // along the capsule's axis
  // Lying along Z with height 6, the capsule reaches to z = -3, which is 7 from the start.
  // Standing upright with radius 1 it would be 9 away.
  EXPECT_NEAR(hit.distance, 7, 1e-3f);
  // The point (0.2, 0.2) lies within the triangle, as 0.2 + 0.2 is less than 1.
  ASSERT_TRUE(world->Raycast(Vec3(0.2f, 1, 0.2f), -axis::kUp, hit, 2));
  EXPECT_EQ(hit.gameObject()->name(), "Ramp");
}

TEST_F(ColliderDataTest, ClonesCarryTheirVolumes) {
  GameObject* original = Object("Rock", Vec3(0));
  auto* mesh = original->AddComponent<MeshCollider>();
  const std::vector<Vec3> v = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}};
  mesh->SetMesh(v, std::vector<uint32_t>{0, 1, 2});
  auto* zone = original->AddComponent<SphereCollider>();
  zone->isTrigger = true;
  zone->radius = 1;
  GameObject* copy = engine->Instantiate(*original, Vec3(20, 0, 0), Identity());
  RaycastHit hit;
  // The trigger sphere rises above the triangle here, so it must be ignored for the ray to reach
  // the mesh.
  ASSERT_TRUE(world->Raycast(Vec3(19.5f, 5, -0.5f), -axis::kUp, hit, 10, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject(), copy);
  std::vector<Collider*> found;
  // The small sphere reaches below y = 0, so it touches the copied triangle and also lies in the
  // copied trigger zone: two volumes.
  ASSERT_EQ(world->OverlapSphere(Vec3(19.5f, 0.05f, -0.5f), 0.1f, found), 2u);
}

TEST_F(ColliderDataTest, TemplatePrototypesStayOutOfTheWorldAndInstancesJoinIt) {
  engine.assets().Write("Resources/Debris.yaml", R"(
name: Debris
components:
  - type: BoxCollider
  - type: Rigidbody
    mass: 5
)");
  GameObject* prototype = engine->assets().LoadTemplate("Debris");
  ASSERT_NE(prototype, nullptr);
  // Gives the prototype a step in which it could wrongly join the world.
  Step();
  EXPECT_EQ(world->colliderCount(), 0u);
  EXPECT_EQ(world->bodyCount(), 0u);
  GameObject* piece = engine->Instantiate(*prototype, Vec3(0, 10, 0), Identity());
  // The instance counts at once, without waiting for a step.
  EXPECT_EQ(world->colliderCount(), 1u);
  EXPECT_EQ(world->bodyCount(), 1u);
  Step(25);
  // Half a second of falling takes it to about 8.77, while the prototype must not move.
  EXPECT_LT(piece->transform().position().y, 9.0f);
  EXPECT_EQ(prototype->transform().position().y, 0);
  engine->Destroy(piece);
  // The counts are checked after a step, when the destroyed object has left the world.
  Step();
  EXPECT_EQ(world->colliderCount(), 0u);
  EXPECT_EQ(world->bodyCount(), 0u);
}

}  // namespace
}  // namespace physics_test
