#include "engine/physics/MeshCollider.h"

#include "engine/assets/Reflection.h"

namespace engine {

void MeshCollider::SetMesh(std::span<const Vec3> positions, std::span<const uint32_t> indices) {
  vertices.assign(positions.begin(), positions.end());
  triangles.assign(indices.begin(), indices.end());
  ++meshVersion_;
}

void MeshCollider::Awake() {
  // Triangles given by scene data or copied from an original count as a new surface.
  ++meshVersion_;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  ReflectCollider(t);
  t.Field("convex", &MeshCollider::convex)
      .Field("vertices", &MeshCollider::vertices)
      .Field("triangles", &MeshCollider::triangles);
}

}  // namespace engine
