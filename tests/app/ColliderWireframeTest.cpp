// The collider wireframe: one camera-facing quad per debug line, only while it is switched on.
#include <gtest/gtest.h>

#include "app/ColliderWireframe.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/TestEngine.h"

namespace {

// Fixture with a physics world, a renderer and the wireframe in one engine, plus one box and one
// camera. The systems are moved into the engine, so the raw pointers here own nothing and hold
// only while e lives.
class ColliderWireframeTest : public ::testing::Test {
 protected:
  ColliderWireframeTest() {
    physics = e->AddSystem(std::make_unique<engine::PhysicsWorld>(*e));
    renderer = e->AddSystem(std::make_unique<engine::RenderSystem>(*e, nullptr));
    wireframe = e->AddSystem(std::make_unique<app::ColliderWireframe>(*physics, *renderer));
    e->CreateObject("Box")->AddComponent<engine::BoxCollider>();
    engine::GameObject* cam = e->CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    e.Frames(1);
  }
  // One world pass of the camera, as the renderer runs it.
  const engine::OverlayContext& Draw() {
    // Begin runs on each call because the context is a member that is used again: the last check
    // in this file expects no indices although an earlier Draw left some. The returned reference
    // shows the newest pass.
    context.Begin(540, 960, camera, engine::Mat4(1));
    wireframe->DrawWorldOverlay(context);
    return context;
  }
  test::TestEngine e;
  engine::PhysicsWorld* physics = nullptr;
  engine::RenderSystem* renderer = nullptr;
  app::ColliderWireframe* wireframe = nullptr;
  engine::Camera* camera = nullptr;
  engine::OverlayContext context;
};

}  // namespace

TEST_F(ColliderWireframeTest, DrawsNothingUntilSwitchedOn) { EXPECT_TRUE(Draw().indices().empty()); }

TEST_F(ColliderWireframeTest, EachDebugLineBecomesOneQuadInOneBatch) {
  physics->SetDebugDrawEnabled(true);
  const size_t lines = physics->DebugLines().size();
  ASSERT_GE(lines, 12u);  // a box has twelve edges
  const engine::OverlayContext& c = Draw();
  // A quad has four corners and two triangles, so 12 lines give 48 vertices and 72 indices.
  EXPECT_EQ(c.vertices().size(), lines * 4);
  EXPECT_EQ(c.indices().size(), lines * 6);
  EXPECT_EQ(c.batches().size(), 1u);
  physics->ToggleDebugDraw();
  EXPECT_TRUE(Draw().indices().empty());
}
