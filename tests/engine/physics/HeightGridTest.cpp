// A mesh collider laid out as a terrain's height grid collides where the same triangles as a plain
// triangle mesh do: on the flat, on a hill's top and on its flank, moved, turned and scaled.
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A terrain's grid: (r + 1)² vertices row by row along +z, triangles cut as a terrain cuts them,
// with a round hill of the given height in the middle.
struct Grid {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> triangles;
};

Grid HillGrid(uint32_t r, float size, float hill) {
  Grid g;
  for (uint32_t i = 0; i <= r; ++i)
    for (uint32_t j = 0; j <= r; ++j) {
      const float u = static_cast<float>(j) / r, v = static_cast<float>(i) / r;
      const float d2 = (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f);
      g.vertices.emplace_back(u * size, hill * std::exp(-d2 * 20), v * size);
    }
  for (uint32_t k = 0; k < r; ++k)
    for (uint32_t c = 0; c < r; ++c) {
      const uint32_t a = c + 1 + k * (r + 1);
      g.triangles.insert(g.triangles.end(), {a - 1, a + r, a, a, a + r, a + r + 1});
    }
  return g;
}

class HeightGridTest : public PhysicsTest {
 protected:
  MeshCollider* Surface(const std::string& name, const Grid& g, const Vec3& pos, const Quat& rot,
                        const Vec3& scale) {
    GameObject* go = Object(name, pos);
    go->transform().SetRotation(rot);
    go->transform().SetLocalScale(scale);
    auto* mesh = go->AddComponent<MeshCollider>();
    mesh->SetMesh(g.vertices, g.triangles);
    return mesh;
  }
};

TEST_F(HeightGridTest, TheGridIsHitWhereItsTrianglesAre) {
  struct Case {
    const char* what;
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
  };
  const Case cases[] = {
      {"as built", Vec3(0), Vec3(0), Vec3(1)},
      {"moved and turned", Vec3(-40, 3, 25), Vec3(0, 30, 0), Vec3(1)},
      {"scaled unevenly", Vec3(5, -2, 0), Vec3(0, -75, 0), Vec3(2, 1.5f, 0.5f)},
  };
  const Grid grid = HillGrid(24, 60, 25);
  // The same surface with one triangle given twice is no longer a grid: a plain triangle mesh,
  // far off to the side, to compare with.
  Grid plain = grid;
  plain.triangles.insert(plain.triangles.end(), grid.triangles.begin(), grid.triangles.begin() + 3);
  const Vec3 aside(1000, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshCollider* field = Surface("Grid", grid, c.position, Euler(c.euler), c.scale);
    MeshCollider* mesh = Surface("Plain", plain, c.position + aside, Euler(c.euler), c.scale);
    Step();
    const Transform& t = field->gameObject().transform();
    int hits = 0;
    const auto compare = [&](const Vec3& from, const Vec3& direction) {
      RaycastHit a, b;
      const bool hitA = world->Raycast(from, direction, a, 500);
      const bool hitB = world->Raycast(from + aside, direction, b, 500);
      ASSERT_EQ(hitA, hitB) << from.x << " " << from.y << " " << from.z;
      if (!hitA) return;
      ++hits;
      EXPECT_EQ(a.collider, field);
      EXPECT_EQ(b.collider, mesh);
      EXPECT_NEAR(a.distance, b.distance, 2e-3f);
      EXPECT_NEAR(glm::length(a.point - (b.point - aside)), 0, 2e-3f);
      // A triangle mesh on an unevenly scaled object reports the unscaled triangle's normal
      // (Bullet's scaled tree); the grid reports the normal of the surface as it stands.
      if (c.scale.x == c.scale.y && c.scale.y == c.scale.z) EXPECT_GT(glm::dot(a.normal, b.normal), 0.9999f);
      RaycastHit near;
      const Vec3 across = glm::normalize(glm::cross(direction, t.TransformDirection(Vec3(0.6f, 0, 0.8f))));
      if (world->Raycast(from + across * 0.01f, direction, near, 500) && near.collider == field)
        EXPECT_NEAR(glm::dot(a.normal, glm::normalize(near.point - a.point)), 0, 0.05f);
    };
    // Straight down on a lattice across the patch and a little past its edges.
    for (float u = -0.05f; u <= 1.05f; u += 0.0625f)
      for (float v = -0.05f; v <= 1.05f; v += 0.0625f)
        compare(t.TransformPoint(Vec3(u * 60, 60, v * 60)), -axis::kUp);
    // Level into the hill's flank, from all four sides, at three heights (clear of the grid's
    // lines, where either of two triangles is an equally right answer).
    const Vec3 top(30.9f, 0, 31.3f);
    for (float h : {2.0f, 9.0f, 17.0f})
      for (const Vec3& side : {Vec3(-1, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 0, 1)}) {
        const Vec3 from = t.TransformPoint(top + Vec3(0, h, 0) + side * 45.0f);
        compare(from, glm::normalize(t.TransformPoint(top + Vec3(0, h, 0)) - from));
      }
    EXPECT_GT(hits, 250);
    engine->Destroy(&field->gameObject());
    engine->Destroy(&mesh->gameObject());
    Step();
  }
}

TEST_F(HeightGridTest, ABodyFlownIntoTheHillsFlankMeetsItInTheSameStep) {
  const Grid grid = HillGrid(24, 60, 25);
  Grid plain = grid;
  plain.triangles.insert(plain.triangles.end(), grid.triangles.begin(), grid.triangles.begin() + 3);
  int contactStep[2] = {-1, -1};
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which == 0 ? "grid" : "plain mesh");
    MeshCollider* hill = Surface("Hill", which == 0 ? grid : plain, Vec3(0), Quat(1, 0, 0, 0), Vec3(1));
    // A kinematic sphere flown level at 12 m towards the hill's top, 0.25 m a step: the hill's
    // flank rises across its path some 12 m before the top.
    SphereCollider* drone = Sphere("Drone", Vec3(-30, 12, 31.3f), 0.5f);
    Body(drone, true);
    auto* seen = drone->gameObject().AddComponent<ContactRecorder>();
    int step = 0;
    for (; step < 400 && seen->collisions.empty(); ++step) {
      drone->transform().SetPosition(Vec3(-30 + 0.25f * static_cast<float>(step), 12, 31.3f));
      Step();
    }
    ASSERT_FALSE(seen->collisions.empty());
    contactStep[which] = step;
    RaycastHit flank;
    ASSERT_TRUE(world->Raycast(Vec3(-30, 12, 31.3f), axis::kRight, flank, 100));
    EXPECT_GT(flank.point.x, 10);
    EXPECT_LT(flank.point.x, 25);
    EXPECT_NEAR(-30 + 0.25f * static_cast<float>(step - 1), flank.point.x, 1.0f);
    engine->Destroy(&drone->gameObject());
    engine->Destroy(&hill->gameObject());
    Step();
  }
  EXPECT_EQ(contactStep[0], contactStep[1]);
}

}  // namespace
}  // namespace physics_test
