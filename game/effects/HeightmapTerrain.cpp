/*
 * Turns a grey picture into a square grid mesh on the object's MeshFilter and hands the same mesh
 * to a MeshCollider. Start builds only when no mesh is stored yet, while GenerateTerrain refills
 * whatever mesh it finds. The heights are sampled into an array first, because the shading pass
 * needs a vertex's neighbours on all sides; then the triangles are indexed, and at the end
 * everything goes to the mesh and the collider.
 */
#include "game/effects/HeightmapTerrain.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace game {

void HeightmapTerrain::Reflect(engine::TypeBuilder<HeightmapTerrain>& t) {
  t.Field("heightmap", &HeightmapTerrain::heightmap)
      .Field("width", &HeightmapTerrain::width)
      .Field("length", &HeightmapTerrain::length)
      .Field("heightMultiplier", &HeightmapTerrain::heightMultiplier)
      .Field("resolution", &HeightmapTerrain::resolution)
      .Field("cavitySensitivity", &HeightmapTerrain::cavitySensitivity)
      .Field("autoUpdateInEditor", &HeightmapTerrain::autoUpdateInEditor);
}

void HeightmapTerrain::Start() {
  // A mesh stored with the object (built ahead of time) is kept as it is.
  const auto* holder = GetComponent<engine::MeshFilter>();
  if (holder && holder->GetMesh()) return;
  GenerateTerrain();
}

// Each check that fails logs and returns before the mesh is touched, so a refused call leaves the
// old ground standing.
void HeightmapTerrain::GenerateTerrain() {
  const engine::Texture* picture = heightmap.get();
  if (!picture) {
    engine::Log::Warn(kMissingHeightmapWarning);
    return;
  }
  const int r = resolution;
  if (r < 1 || r > kMaxResolution) {
    engine::Log::Error(gameObject().name(), ": HeightmapTerrain resolution ", r, " is outside 1..",
                       kMaxResolution, " (the grid's vertices must be countable by 32-bit indices)");
    return;
  }
  auto* holder = GetComponent<engine::MeshFilter>();
  if (!holder) {
    engine::Log::Error(gameObject().name(), ": HeightmapTerrain needs a MeshFilter on its object");
    return;
  }
  std::shared_ptr<engine::Mesh> mesh = holder->sharedMesh();
  if (!mesh) {
    mesh = engine::Mesh::Create(kMeshName);
    holder->SetMesh(mesh);
  }
  mesh->Clear();

  // A row of r quads has r + 1 vertices: resolution 50 gives side 51, 2601 vertices and 15000
  // indices. The arithmetic is in size_t because 65535 squared does not fit a signed 32-bit int.
  const size_t side = static_cast<size_t>(r) + 1;
  const size_t count = side * side;
  std::vector<engine::Vec3> positions(count);
  std::vector<engine::Vec2> uvs(count);
  std::vector<float> heights(count);
  const float rf = static_cast<float>(r);
  for (size_t i = 0; i < side; ++i) {
    for (size_t j = 0; j < side; ++j) {
      const float u = static_cast<float>(j) / rf;
      const float v = static_cast<float>(i) / rf;
      const engine::Color c = picture->GetPixelBilinear(u, v);
      // The weights add up to 1, so a white pixel reaches heightMultiplier and a black one 0.
      const float h = heightMultiplier * (0.299f * c.r + 0.587f * c.g + 0.114f * c.b);
      const size_t n = j + i * side;
      positions[n] = engine::Vec3(u * width, h, v * length);
      uvs[n] = engine::Vec2(u, v);
      heights[n] = h;
    }
  }
  picture->ReleasePixels();  // read once; its file has them, should the ground be built again

  // Hollows: a vertex below the mean of itself and its existing neighbours darkens.
  std::vector<engine::Color> colors(count);
  for (size_t i = 0; i < side; ++i) {
    for (size_t j = 0; j < side; ++j) {
      const size_t n = j + i * side;
      // The vertex counts itself, so taken is never 0; a corner averages 3 heights, an edge 4, an
      // inner vertex 5.
      float sum = heights[n];
      int taken = 1;
      auto take = [&](size_t m) {
        sum += heights[m];
        ++taken;
      };
      if (j > 0) take(n - 1);
      if (j + 1 < side) take(n + 1);
      if (i > 0) take(n - side);
      if (i + 1 < side) take(n + side);
      const float average = sum / static_cast<float>(taken);
      // With sensitivity 2, a vertex 0.25 below the average gets 2 * -0.25 + 1 = 0.5, and one at
      // or above it stays at 1.
      const float shade = std::clamp(cavitySensitivity * (heights[n] - average) + 1.0f, 0.0f, 1.0f);
      colors[n] = engine::Color(shade, shade, shade, 1);
    }
  }

  std::vector<uint32_t> triangles;
  triangles.reserve(static_cast<size_t>(r) * static_cast<size_t>(r) * 6);
  const auto R = static_cast<uint32_t>(r);
  for (uint32_t k = 0; k < R; ++k) {
    for (uint32_t c = 0; c < R; ++c) {
      // a is the quad's corner at column c + 1 of row k. For r = 50 the first quad has a = 1,
      // giving triangles 0, 51, 1 and 1, 51, 52, where 51 starts the next row.
      const uint32_t a = (c + 1) + k * (R + 1);
      triangles.insert(triangles.end(), {a - 1, a + R, a, a, a + R, a + R + 1});
    }
  }

  mesh->SetVertices(positions);
  mesh->SetTriangles(triangles);
  mesh->SetUVs(uvs);
  mesh->SetColors(colors);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  auto* surface = GetComponent<engine::MeshCollider>();
  if (!surface) surface = gameObject().AddComponent<engine::MeshCollider>();
  surface->SetMesh(*mesh);
  // The surface's tree is built now, in the frame that loads the level, not in the mission's
  // first physics step.
  if (auto* physics = engine().GetSystem<engine::PhysicsWorld>()) physics->SyncTransforms();
}

}  // namespace game
