/*
 * Converts points between world, viewport and screen space, and keeps the camera listed in the
 * RenderSystem while it is enabled. Matrices are rebuilt on each call from the transform, the
 * public fields and the input system's screen size, so a changed field shows at the next call. The
 * way out runs through ViewportPointFrom and ToScreen; the way back, ScreenToWorldPoint, uses
 * trigonometry on the same field of view and aspect instead of an inverted matrix, so a change to
 * one projection has to be made in the other.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

const std::vector<std::pair<CameraClearFlags, const char*>>& EnumNamesOf(CameraClearFlags) {
  static const std::vector<std::pair<CameraClearFlags, const char*>> names{
      {CameraClearFlags::Skybox, "Skybox"},
      {CameraClearFlags::SolidColor, "SolidColor"},
      {CameraClearFlags::DepthOnly, "DepthOnly"},
      {CameraClearFlags::Nothing, "Nothing"}};
  return names;
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depthTexture", &Camera::depthTexture);
}

// Searches by tag anew on each call and returns the first match, so with several enabled main
// cameras the order of the tag search decides.
Camera* Camera::Main(Engine& engine) {
  for (GameObject* go : engine.FindGameObjectsWithTag("MainCamera"))
    if (auto* c = go->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

// At least 1, so that aspect() doesn't divide by zero while the screen has no size.
int Camera::pixelWidth() const { return std::max(1, const_cast<Camera*>(this)->input().screenWidth()); }
int Camera::pixelHeight() const { return std::max(1, const_cast<Camera*>(this)->input().screenHeight()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

namespace {

// Camera space is left-handed like the world: +Z looks ahead. Scale is ignored.
Mat4 WorldToCamera(const Vec3& position, const Quat& rotation) {
  return glm::inverse(glm::translate(Mat4(1), position) * glm::mat4_cast(rotation));
}

}  // namespace

Mat4 Camera::worldToCameraMatrix() const {
  Transform& t = transform();
  return WorldToCamera(t.position(), t.rotation());
}

Mat4 Camera::projectionMatrix() const {
  // Near 0 and far 0 become 0.0001 and 0.0011, which keeps the matrix from dividing by a zero
  // depth range; the fields themselves keep what was set.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n + 1e-3f);
  float fov = Clamp(fieldOfView, 0.01f, 179.0f);
  return glm::perspectiveLH_NO(fov * kDeg2Rad, aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  return ViewportPointFrom(worldToCameraMatrix(), projectionMatrix(), world);
}

Vec3 Camera::ViewportPointFrom(const Mat4& worldToCamera, const Mat4& projection, const Vec3& world) const {
  Vec4 view = worldToCamera * Vec4(world, 1);
  Vec4 clip = projection * view;
  // Behind the camera, w is negative and the point mirrors through the centre, as phone engines
  // report it; callers test z.
  float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
  // x / w runs from -1 to 1 across the view, so -1, 0 and 1 give 0, 0.5 and 1. z is taken from
  // view space because the clip depth isn't in world units.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::ToScreen(const Vec3& v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ToScreen(WorldToViewportPoint(world)); }

void Camera::WorldToScreenPointsFrom(const Vec3& position, const Quat& rotation, std::span<const Vec3> world,
                                     std::span<Vec3> out) const {
  const Mat4 view = WorldToCamera(position, rotation);
  const Mat4 projection = projectionMatrix();
  // Stops at the shorter span; entries of out beyond it keep their old values.
  for (size_t i = 0; i < world.size() && i < out.size(); ++i)
    out[i] = ToScreen(ViewportPointFrom(view, projection, world[i]));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  // At 90 degrees tanHalf is 1, so the top edge (ny = 1) at z = 10 lies 10 units above the
  // camera's axis.
  float tanHalf = std::tan(Clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad * 0.5f);
  float nx = screen.x / static_cast<float>(pixelWidth()) * 2 - 1;
  float ny = screen.y / static_cast<float>(pixelHeight()) * 2 - 1;
  Vec3 local(nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z);
  Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  // The ray starts on the near plane, not at the camera, so distances along it count from there.
  // The second point, one unit deeper at the same pixel, gives the direction.
  Vec3 origin = ScreenToWorldPoint(Vec3(screen, nearClipPlane));
  Vec3 far = ScreenToWorldPoint(Vec3(screen, nearClipPlane + 1));
  return {origin, Normalized(far - origin)};
}

void Camera::OnEnable() {
  if (auto* r = engine().GetSystem<RenderSystem>()) r->AddCamera(this);
}
void Camera::OnDisable() {
  if (auto* r = engine().GetSystem<RenderSystem>()) r->RemoveCamera(this);
}

}  // namespace engine
