#pragma once
// Draws the physics world's collider wireframe inside each camera's pass: each debug line becomes a
// thin quad turned towards the camera, so it reads at any distance without a line primitive.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/OverlayDrawer.h"

namespace engine {
class PhysicsWorld;
class RenderSystem;
}  // namespace engine

namespace app {

// An engine system only so that the engine owns it and drops it before the renderer.
class ColliderWireframe : public engine::EngineSystem, public engine::WorldOverlayDrawer {
 public:
  ColliderWireframe(engine::PhysicsWorld& physics, engine::RenderSystem& renderer);
  ~ColliderWireframe() override;
  ColliderWireframe(const ColliderWireframe&) = delete;
  ColliderWireframe& operator=(const ColliderWireframe&) = delete;

  void DrawWorldOverlay(engine::OverlayContext& context) override;

  float lineWidth = 0.04f;  // world units

 private:
  engine::PhysicsWorld& physics_;
  engine::RenderSystem& renderer_;
  std::vector<engine::OverlayVertex> vertices_;  // kept between frames: no allocation once grown
  std::vector<uint32_t> indices_;
};

}  // namespace app
