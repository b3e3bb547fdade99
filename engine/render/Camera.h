#pragma once
// A perspective camera. Cameras draw in ascending depth; the last one drawn is on top. The camera
// looks along its object's +Z with +Y up (left-handed). Screen points are pixels with the origin
// at the bottom left; their z is the distance in world units in front of the camera.
#include <span>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class Engine;

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };
const std::vector<std::pair<CameraClearFlags, const char*>>& EnumNamesOf(CameraClearFlags);

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  // Also keep the scene depth as a texture for the camera's effects (depth of field).
  bool depthTexture = false;

  static void Reflect(TypeBuilder<Camera>& t);

  // The enabled camera on an object tagged "MainCamera", or null.
  static Camera* Main(Engine& engine);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The screen points of world (into out, of the same length) as this camera would see them from
  // another pose (scale ignored).
  void WorldToScreenPointsFrom(const Vec3& position, const Quat& rotation, std::span<const Vec3> world,
                               std::span<Vec3> out) const;
  // screen.z is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // (0, 0) bottom left to (1, 1) top right; z the distance in front.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Ray ScreenPointToRay(const Vec2& screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 ViewportPointFrom(const Mat4& worldToCamera, const Mat4& projection, const Vec3& world) const;
  Vec3 ToScreen(const Vec3& viewport) const;
};

}  // namespace engine
