// Constants and small helpers shared by the GL backend's files.
#pragma once

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine::gl_backend {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4
constexpr int kUnitMain = 0, kUnitDepth = 1, kUnitShadow = 2, kUnitExtra = 3;

enum Blend { kBlendOff = 0, kBlendAlpha = 1, kBlendAdditive = 2 };

// Filtering and edge clamping of the bound 2D texture of a render target.
inline void SetTargetSampling(GLint filter) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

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

}  // namespace engine::gl_backend
