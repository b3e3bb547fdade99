#pragma once
// Triangle mesh kept on the CPU (positions, normals, texture coordinates, vertex colours, 32-bit
// indices) and mirrored on the GPU by the GL renderer when it draws it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/GpuHandle.h"

namespace engine {

class Assets;

class Mesh {
 public:
  enum class Primitive { Box, Plane, Quad, Sphere, Cylinder, Cone, Capsule, Wedge };

  static std::shared_ptr<Mesh> Create(std::string name = "Mesh");
  // A shared built-in shape, unit sized and centred on the origin (the plane is 10 x 10 in XZ,
  // the quad 1 x 1 in XY facing -Z, the capsule 2 high, the cylinder and cone 2 high with radius
  // 0.5, the wedge a box whose top slopes from full height at -Z to nothing at +Z).
  static std::shared_ptr<Mesh> GetPrimitive(Primitive p);
  // "Box", "Plane", "Quad", "Sphere", "Cylinder", "Cone", "Capsule", "Wedge"; false for others.
  static bool PrimitiveFromName(std::string_view name, Primitive& out);
  // Makes engine.assets().Load<Mesh>("Box") give the built-in shapes.
  static void RegisterLoader(Assets& assets);

  explicit Mesh(std::string name) : name(std::move(name)) {}
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::string name;

  void Clear();
  // Positions first: normals, uvs and colours given later must have the same count (a wrong
  // count is logged and ignored). Triangles index the positions; out-of-range indices are
  // refused (logged, the triangles stay as they were).
  void SetVertices(std::span<const Vec3> positions);
  void SetNormals(std::span<const Vec3> normals);
  void SetUVs(std::span<const Vec2> uvs);
  void SetColors(std::span<const Color> colors);
  bool SetTriangles(std::span<const uint32_t> indices);
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  void RecalculateBounds();

  // Read-out, also for physics (MeshCollider takes positions and triangle indices from here).
  const std::vector<Vec3>& vertices() const { return positions_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec2>& uvs() const { return uvs_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<uint32_t>& triangles() const { return indices_; }
  size_t vertexCount() const { return positions_.size(); }
  size_t indexCount() const { return indices_.size(); }
  const Vec3& boundsMin() const { return boundsMin_; }
  const Vec3& boundsMax() const { return boundsMax_; }

  // Bumped on every change; the renderer re-uploads when it differs from what it sent.
  uint64_t version() const { return version_; }
  GpuHandle& gpu() const { return gpu_; }

 private:
  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<uint32_t> indices_;
  Vec3 boundsMin_{0};
  Vec3 boundsMax_{0};
  uint64_t version_ = 1;
  mutable GpuHandle gpu_;
};

}  // namespace engine
