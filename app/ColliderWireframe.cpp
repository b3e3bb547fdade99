/*
 * Turns the physics world's debug lines into triangles that face the camera. The constructor
 * registers the object with the renderer, and each draw rebuilds both lists and submits them in
 * one call.
 */
#include "app/ColliderWireframe.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace app {

using engine::Vec3;

ColliderWireframe::ColliderWireframe(engine::PhysicsWorld& physics, engine::RenderSystem& renderer)
    : physics_(physics), renderer_(renderer) {
  renderer_.AddWorldOverlay(this, 1000);  // after the game's own world overlays
}

// The renderer holds a bare pointer to this object, so it must outlive it.
ColliderWireframe::~ColliderWireframe() { renderer_.RemoveWorldOverlay(this); }

void ColliderWireframe::DrawWorldOverlay(engine::OverlayContext& context) {
  if (!physics_.debugDrawEnabled() || !context.camera()) return;
  const std::vector<engine::DebugLine>& lines = physics_.DebugLines();
  if (lines.empty()) return;
  const Vec3 eye = context.camera()->transform().position();
  vertices_.clear();
  indices_.clear();
  for (const engine::DebugLine& line : lines) {
    const Vec3 along = line.to - line.from;
    // Perpendicular to both the line and the view ray to its midpoint. Its length varies with
    // distance, so the division below normalises it, leaving half of lineWidth on each side.
    Vec3 side = glm::cross(along, (line.from + line.to) * 0.5f - eye);
    const float length = glm::length(side);
    if (length < 1e-6f) continue;  // a line seen end-on covers no pixels
    side *= 0.5f * lineWidth / length;
    const auto first = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({line.from - side, {0, 0}, line.color});
    vertices_.push_back({line.from + side, {1, 0}, line.color});
    vertices_.push_back({line.to + side, {1, 1}, line.color});
    vertices_.push_back({line.to - side, {0, 1}, line.color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(first + i);
  }
  context.DrawTriangles(nullptr, context.viewProjection(), vertices_, indices_, nullptr);
}

}  // namespace app
