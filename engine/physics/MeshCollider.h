#pragma once
// A collision surface made of triangles (terrain, buildings). Static or kinematic surfaces use the
// triangles as they are; a dynamic body cannot carry a concave surface, so there (or with convex
// set) the volume is the convex hull of the vertices.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  bool convex = false;
  // Object-space positions and triangle indices (three per triangle). Set them through SetMesh so
  // that the physics world rebuilds the surface.
  std::vector<Vec3> vertices;
  std::vector<uint32_t> triangles;

  void SetMesh(std::span<const Vec3> positions, std::span<const uint32_t> indices);
  // Anything that reads out like a render mesh: vertices() and triangles().
  template <class M>
  void SetMesh(const M& mesh) {
    SetMesh(std::span<const Vec3>(mesh.vertices()), std::span<const uint32_t>(mesh.triangles()));
  }
  size_t triangleCount() const { return triangles.size() / 3; }
  uint64_t meshVersion() const { return meshVersion_; }

  ColliderShape shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.convex = convex;
    s.meshVersion = meshVersion_;
    return s;
  }
  void Awake() override;
  static void Reflect(TypeBuilder<MeshCollider>& t);

 private:
  uint64_t meshVersion_ = 0;
};

}  // namespace engine
