#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace {

using engine::Mesh;
using engine::Vec3;

class Primitives : public ::testing::TestWithParam<Mesh::Primitive> {};

// Every triangle faces outwards: its normal from the winding (clockwise seen from the front)
// points away from the shape's centre, and the stored normals agree with it.
TEST_P(Primitives, TrianglesFaceOutwards) {
  auto m = Mesh::GetPrimitive(GetParam());
  ASSERT_GT(m->indexCount(), 0u);
  const auto& p = m->vertices();
  const auto& n = m->normals();
  const auto& t = m->triangles();
  ASSERT_EQ(n.size(), p.size());
  ASSERT_EQ(m->uvs().size(), p.size());
  Vec3 centre = (m->boundsMin() + m->boundsMax()) * 0.5f;
  // The wedge's slope runs through its box's centre; its own centroid sits below and in front.
  if (GetParam() == Mesh::Primitive::Wedge) centre += Vec3(0, -1.0f / 6, -1.0f / 6);
  for (size_t i = 0; i < t.size(); i += 3) {
    Vec3 a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
    Vec3 face = glm::cross(b - a, c - a);
    if (glm::length(face) < 1e-6f) continue;  // degenerate pole triangles
    Vec3 mid = (a + b + c) / 3.0f;
    if (GetParam() != Mesh::Primitive::Plane && GetParam() != Mesh::Primitive::Quad) {
      EXPECT_GT(glm::dot(face, mid - centre), 0) << "triangle " << i / 3;
    }
    EXPECT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0) << "triangle " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(All, Primitives,
                         ::testing::Values(Mesh::Primitive::Box, Mesh::Primitive::Plane,
                                           Mesh::Primitive::Quad, Mesh::Primitive::Sphere,
                                           Mesh::Primitive::Cylinder, Mesh::Primitive::Cone,
                                           Mesh::Primitive::Capsule, Mesh::Primitive::Wedge));

TEST(Mesh, PrimitiveNamesAndSizes) {
  Mesh::Primitive p;
  EXPECT_TRUE(Mesh::PrimitiveFromName("Capsule", p));
  EXPECT_EQ(p, Mesh::Primitive::Capsule);
  EXPECT_FALSE(Mesh::PrimitiveFromName("Teapot", p));
  auto box = Mesh::GetPrimitive(Mesh::Primitive::Box);
  EXPECT_EQ(box->boundsMin(), Vec3(-0.5f));
  EXPECT_EQ(box->boundsMax(), Vec3(0.5f));
  EXPECT_EQ(box, Mesh::GetPrimitive(Mesh::Primitive::Box));  // shared
  auto capsule = Mesh::GetPrimitive(Mesh::Primitive::Capsule);
  EXPECT_NEAR(capsule->boundsMax().y - capsule->boundsMin().y, 2.0f, 1e-4f);
}

// A grid built like terrain: rows along +Z, columns along +X, triangles (a-1, a+R, a) and
// (a, a+R, a+R+1); the recomputed normals point up.
TEST(Mesh, RecalculatedNormalsOfAGridPointUp) {
  const uint32_t R = 2;
  std::vector<Vec3> pos;
  for (uint32_t i = 0; i <= R; ++i)
    for (uint32_t j = 0; j <= R; ++j)
      pos.emplace_back(static_cast<float>(j), i == 1 && j == 1 ? -0.5f : 0.0f, static_cast<float>(i));
  std::vector<uint32_t> tris;
  for (uint32_t k = 0; k < R; ++k)
    for (uint32_t c = 0; c < R; ++c) {
      uint32_t a = (c + 1) + k * (R + 1);
      tris.insert(tris.end(), {a - 1, a + R, a, a, a + R, a + R + 1});
    }
  auto m = Mesh::Create("grid");
  m->SetVertices(pos);
  ASSERT_TRUE(m->SetTriangles(tris));
  m->RecalculateNormals();
  for (const Vec3& n : m->normals()) {
    EXPECT_GT(n.y, 0.5f);
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
  }
  EXPECT_EQ(m->normals()[4], Vec3(0, 1, 0));  // the pit's centre is symmetric
}

TEST(Mesh, BadDataIsRefusedAndTheMeshKeepsItsState) {
  engine::LogCapture log;
  auto m = Mesh::Create("m");
  std::vector<Vec3> three{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  m->SetVertices(three);
  uint32_t good[] = {0, 1, 2};
  ASSERT_TRUE(m->SetTriangles(good));
  uint32_t pastEnd[] = {0, 1, 3};
  uint32_t notTriples[] = {0, 1};
  EXPECT_FALSE(m->SetTriangles(pastEnd));
  EXPECT_FALSE(m->SetTriangles(notTriples));
  EXPECT_EQ(m->triangles(), std::vector<uint32_t>({0, 1, 2}));
  std::vector<engine::Vec2> twoUvs(2);
  m->SetUVs(twoUvs);
  EXPECT_TRUE(m->uvs().empty());
  EXPECT_EQ(log.warnings(), 3);
  // 32-bit indices: a mesh past 65535 vertices keeps its large indices.
  std::vector<Vec3> many(70000, Vec3(0));
  m->SetVertices(many);
  uint32_t big[] = {69999, 0, 65536};
  EXPECT_TRUE(m->SetTriangles(big));
  EXPECT_EQ(m->triangles()[0], 69999u);
}

}  // namespace
