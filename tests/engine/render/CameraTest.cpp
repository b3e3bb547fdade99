#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/TestEngine.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e->input().SetScreenSize(1080, 1920);
    // The null backend means nothing is drawn; these tests only need the renderer's list of
    // cameras.
    renderer = e->AddSystem(std::make_unique<engine::RenderSystem>(*e, nullptr));
    go = e->CreateObject("Cam");
    cam = go->AddComponent<engine::Camera>();
  }
  test::TestEngine e;
  engine::RenderSystem* renderer = nullptr;
  engine::GameObject* go = nullptr;
  engine::Camera* cam = nullptr;
};

TEST_F(CameraTest, ProjectsAheadToTheCentreAndRightToTheRight) {
  go->transform().SetPosition({0, 0, -10});
  Vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 540, 1e-2f);
  EXPECT_NEAR(centre.y, 960, 1e-2f);
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  Vec3 right = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_GT(right.x, 540);
  EXPECT_GT(right.y, 960);
  // The top edge of the screen is half the field of view up.
  float top = 10 * std::tan(30 * engine::kDeg2Rad);
  // The angle of 30 degrees relies on the default vertical field of view being 60. At distance 10
  // the top edge is at 10 * tan(30°) = 5.77.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 0}).y, 1920, 0.5f);
  // Behind the camera the depth is negative (callers test it before using the point).
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0);
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreenUnderRotation) {
  go->transform().SetPosition({3, 5, -2});
  go->transform().SetRotation(engine::Euler(20, -35, 5));
  cam->fieldOfView = 15;
  for (Vec3 p : {Vec3(0, 0, 0), Vec3(4, 1, 9), Vec3(-6, 2, 30)}) {
    Vec3 s = cam->WorldToScreenPoint(p);
    // The round trip is checked for points ahead of the camera only, so a point with no positive
    // depth stops the test here.
    ASSERT_GT(s.z, 0);
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back - p), 0, 1e-3f);
  }
  engine::Ray ray = cam->ScreenPointToRay(Vec2(540, 960));
  // The ray through the middle pixel must run along the view axis; for unit vectors a dot product
  // of 1 means the same direction.
  EXPECT_NEAR(glm::dot(ray.direction, go->transform().forward()), 1, 1e-5f);
}

TEST_F(CameraTest, ProjectsFromAnotherPoseWithoutMoving) {
  // Turned a quarter to the right (yaw 90) at (0, 0, 0), the camera looks along +X: a point 10
  // ahead is at the centre, one 1 to its left (+Z) left of the centre.
  const Vec3 points[] = {{10, 0, 0}, {10, 0, 1}};
  Vec3 seen[2];
  cam->WorldToScreenPointsFrom(Vec3(0), engine::Euler(0, 90, 0), points, seen);
  EXPECT_NEAR(seen[0].x, 540, 1e-2f);
  EXPECT_NEAR(seen[0].y, 960, 1e-2f);
  EXPECT_NEAR(seen[0].z, 10, 1e-4f);
  EXPECT_LT(seen[1].x, 540);
  EXPECT_NEAR(seen[1].y, 960, 1e-2f);
  // The camera's own pose is untouched.
  EXPECT_EQ(go->transform().position(), Vec3(0));
  EXPECT_EQ(go->transform().rotation(), engine::Identity());
  EXPECT_LT(cam->WorldToScreenPoint({10, 0, 0}).z, 1e-4f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(engine::Camera::Main(*e), nullptr);
  go->SetTag("MainCamera");
  EXPECT_EQ(engine::Camera::Main(*e), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(engine::Camera::Main(*e), nullptr);
}

TEST_F(CameraTest, RendererListsEnabledCamerasByDepth) {
  auto* second = e->CreateObject("Cam2")->AddComponent<engine::Camera>();
  // The second camera was created later, so a list in creation order would fail here: a lower
  // depth comes first.
  second->depth = -1;
  EXPECT_EQ(renderer->cameras(), (std::vector<engine::Camera*>{second, cam}));
  second->depth = 5;
  EXPECT_EQ(renderer->cameras(), (std::vector<engine::Camera*>{cam, second}));
  // The component itself stays enabled; an inactive object is enough to take its camera off the
  // list.
  second->gameObject().SetActive(false);
  EXPECT_EQ(renderer->cameras(), (std::vector<engine::Camera*>{cam}));
}

}  // namespace
