// Terrain from a height picture: the grid, its triangles, heights, hollow shading and normals, the
// collision surface, and what happens without a picture or with a mesh already stored.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture.h"
#include "game/effects/HeightmapTerrain.h"
#include "support/MathExpect.h"
#include "support/TestEngine.h"

namespace {

using engine::Color;
using engine::Vec3;
using game::HeightmapTerrain;

class TerrainTest : public ::testing::Test {
 protected:
  // A size x size picture of one colour.
  static std::shared_ptr<engine::Texture> Picture(int size, Color c) {
    auto t = engine::Texture::Create(size, size);
    t->Fill(c);
    return t;
  }
  HeightmapTerrain* Terrain(std::shared_ptr<engine::Texture> picture, int resolution) {
    engine::GameObject* go = e->CreateObject("Hills");
    go->AddComponent<engine::MeshFilter>();
    auto* t = go->AddComponent<HeightmapTerrain>();
    t->heightmap.asset = std::move(picture);
    t->resolution = resolution;
    return t;
  }
  static const engine::Mesh& MeshOf(const HeightmapTerrain* t) {
    return *t->GetComponent<engine::MeshFilter>()->GetMesh();
  }

  test::TestEngine e;
};

TEST_F(TerrainTest, OneQuadHasTheFourCornersAndTheTwoTrianglesInOrder) {
  HeightmapTerrain* t = Terrain(Picture(4, Color::White()), 1);
  t->width = 30;
  t->length = 50;
  t->heightMultiplier = 7;
  t->GenerateTerrain();
  const engine::Mesh& m = MeshOf(t);
  EXPECT_EQ(m.name, "HeightmapTerrain");
  ASSERT_EQ(m.vertexCount(), 4u);
  // Vertex j + i * 2: column j along x, row i along z; white is the full height.
  const Vec3 corners[] = {{0, 7, 0}, {30, 7, 0}, {0, 7, 50}, {30, 7, 50}};
  const engine::Vec2 uvs[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (size_t i = 0; i < 4; ++i) {
    test::ExpectVec(corners[i], m.vertices()[i], 1e-4f);
    EXPECT_EQ(m.uvs()[i], uvs[i]) << i;
  }
  EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{0, 2, 1, 1, 2, 3}));
  // Seen from above the triangles turn clockwise, the front face here: the normals point up.
  for (const Vec3& n : m.normals()) test::ExpectVec(Vec3(0, 1, 0), n, 1e-4f);
  const auto* surface = t->GetComponent<engine::MeshCollider>();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->triangles, m.triangles());
  EXPECT_EQ(surface->vertices, m.vertices());
}

TEST_F(TerrainTest, UniformGreyIsAFlatWhitePatchAtItsHeight) {
  // 0.6 grey in every channel: the weights sum to 1, so the height is 0.6 of the multiplier
  // (the picture holds 153 / 255 = 0.6 exactly).
  HeightmapTerrain* t = Terrain(Picture(8, Color(0.6f, 0.6f, 0.6f, 1)), 6);
  t->heightMultiplier = 20;
  t->GenerateTerrain();
  const engine::Mesh& m = MeshOf(t);
  ASSERT_EQ(m.vertexCount(), 49u);
  EXPECT_EQ(m.indexCount(), 6u * 6u * 6u);
  for (size_t i = 0; i < m.vertexCount(); ++i) {
    EXPECT_NEAR(m.vertices()[i].y, 12, 1e-4f) << i;
    EXPECT_EQ(m.colors()[i], Color::White()) << i;
    test::ExpectVec(Vec3(0, 1, 0), m.normals()[i], 1e-4f);
  }
  // Rows run along z, columns along x, spaced width / R and length / R.
  test::ExpectVec(Vec3(100.0f / 6, 12, 200.0f / 6), m.vertices()[1 + 2 * 7], 1e-3f);
}

TEST_F(TerrainTest, AHoleIsDarkerTheMoreSensitiveAndItsRimStaysWhite) {
  // A 5 x 5 white picture with a black centre; at R = 4 the middle vertex samples exactly that
  // pixel and its four neighbours sample white only. Pit: h = 0, mean of five = 0.8, so
  // shade = 1 - 0.8 k; rim: h = 1, mean = 0.8, shade = 1 + 0.2 k, clamped to white.
  const std::pair<float, float> cases[] = {{0.5f, 0.6f}, {1.0f, 0.2f}, {2.0f, 0.0f}};
  for (auto [sensitivity, pit] : cases) {
    auto picture = Picture(5, Color::White());
    picture->SetPixel(2, 2, Color::Black());
    HeightmapTerrain* t = Terrain(picture, 4);
    t->heightMultiplier = 1;
    t->cavitySensitivity = sensitivity;
    t->GenerateTerrain();
    const engine::Mesh& m = MeshOf(t);
    const size_t centre = 2 + 2 * 5;
    EXPECT_NEAR(m.vertices()[centre].y, 0, 1e-4f);
    EXPECT_NEAR(m.colors()[centre].r, pit, 1e-4f) << sensitivity;
    EXPECT_EQ(m.colors()[centre].a, 1);
    for (size_t rim : {centre - 1, centre + 1, centre - 5, centre + 5})
      EXPECT_EQ(m.colors()[rim], Color::White()) << sensitivity << " " << rim;
  }
}

TEST_F(TerrainTest, WithoutAPictureItWarnsAndBuildsNothing) {
  engine::LogCapture log;
  HeightmapTerrain* t = Terrain(nullptr, 10);
  e.Frames(1);
  EXPECT_TRUE(log.Contains(HeightmapTerrain::kMissingHeightmapWarning));
  EXPECT_EQ(log.warnings(), 1);
  EXPECT_EQ(t->GetComponent<engine::MeshFilter>()->GetMesh(), nullptr);
  EXPECT_EQ(t->GetComponent<engine::MeshCollider>(), nullptr);
}

TEST_F(TerrainTest, StartBuildsOnceAndKeepsAMeshStoredWithTheObject) {
  HeightmapTerrain* built = Terrain(Picture(4, Color::White()), 3);
  auto stored = engine::Mesh::Create("Baked");
  HeightmapTerrain* kept = Terrain(Picture(4, Color::White()), 3);
  kept->GetComponent<engine::MeshFilter>()->SetMesh(stored);
  e.Frames(3);
  ASSERT_NE(MeshOf(built).vertexCount(), 0u);
  EXPECT_EQ(MeshOf(built).vertexCount(), 16u);
  const uint64_t version = MeshOf(built).version();
  e.Frames(2);
  EXPECT_EQ(MeshOf(built).version(), version);
  EXPECT_EQ(kept->GetComponent<engine::MeshFilter>()->sharedMesh(), stored);
  EXPECT_EQ(stored->vertexCount(), 0u);
}

TEST_F(TerrainTest, AResolutionBeyondWhat32BitIndicesCountIsRefused) {
  // 65535 quads a side would need 65536^2 = 2^32 vertices, one more than 32-bit indices reach.
  for (int resolution : {0, -3, 65535}) {
    engine::LogCapture log;
    HeightmapTerrain* t = Terrain(Picture(2, Color::White()), resolution);
    t->GenerateTerrain();
    EXPECT_EQ(log.errors(), 1) << resolution;
    EXPECT_EQ(t->GetComponent<engine::MeshFilter>()->GetMesh(), nullptr) << resolution;
  }
}

}  // namespace
