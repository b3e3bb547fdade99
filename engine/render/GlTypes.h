#pragma once
// What the GL backend's parts share: the vertex layout and texture units every shader agrees on,
// render targets, compiled programs, the draw list's items, and frustum tests.
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Material;
class MeshRenderer;
class Shader;

namespace gl_backend {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4
constexpr int kUnitMain = 0, kUnitDepth = 1, kUnitShadow = 2, kUnitExtra = 3;
constexpr int kTextureUnits = 8;

enum Blend { kBlendOff = 0, kBlendAlpha = 1, kBlendAdditive = 2 };

// A colour texture with an optional depth texture, and a multisampled twin that resolves into
// them when the quality level asks for anti-aliasing.
struct Target {
  uint32_t fbo = 0;
  uint32_t color = 0;  // texture
  uint32_t depth = 0;  // texture (0 for colour-only targets)
  uint32_t msaaFbo = 0;
  uint32_t msaaColor = 0;  // renderbuffers
  uint32_t msaaDepth = 0;
  int width = 0, height = 0, samples = 0;
};

// A linked shader program and the uniform locations asked of it so far.
struct Program {
  uint32_t id = 0;
  std::unordered_map<std::string, int> uniforms;
  int Uniform(const std::string& name);
};

// One mesh renderer of the frame's draw list.
struct DrawItem {
  MeshRenderer* renderer;
  Mesh* mesh;
  Material* material;
  Shader* shader;
  Mat4 model;
  float distance;
};

// Frustum planes (inward normals) from a view-projection, for sphere tests.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    Mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  bool Sphere(const Vec3& c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// Bounding sphere of a mesh under a model matrix.
inline void WorldSphere(const Mesh& mesh, const Mat4& model, Vec3& centre, float& radius) {
  Vec3 c = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
  float r = glm::length(mesh.boundsMax() - mesh.boundsMin()) * 0.5f;
  centre = Vec3(model * Vec4(c, 1));
  float s = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  radius = r * s;
}

}  // namespace gl_backend
}  // namespace engine
