// The follow camera: snapping first, offsets per mode, smoothing, the garage orbit and the glitch.
#include "MissionFixture.h"
#include "game/mission/CameraFollow.h"

namespace missiontest {
namespace {

using engine::Vec3;
using game::CameraFollow;

class CameraFollowTest : public MissionTest {
 protected:
  // The tests build their site with MakeSite before this, because the camera is tied to controller
  // here, both as the object it follows and as the drone it reads. follow stays null until this
  // has run.
  CameraFollow* MakeCamera() {
    engine::GameObject* cam = eng->CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    follow = cam->AddComponent<CameraFollow>();
    follow->target = &controller->gameObject();
    follow->drone = controller;
    return follow;
  }
  CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, FirstFrameSnapsToTheMenuOffsetInTheTargetsYawFrame) {
  MakeSite(0, 1);
  MakeCamera();
  Frame();
  const engine::Transform& d = controller->transform();
  // Only the heading goes into the expected offset. Pitch and roll are zeroed, so a banking or
  // diving drone does not swing the camera around it.
  const engine::Quat yaw = engine::Euler(0, d.eulerAngles().y, 0);
  const Vec3 expected = d.position() + yaw * follow->menuOffset;
  EXPECT_NEAR(engine::Distance(follow->transform().position(), expected), 0, 1e-3f);
  EXPECT_FALSE(follow->isFirstFrame);
  // Looking at the point two ahead of the drone.
  const Vec3 look = d.position() + 2.0f * d.forward() - follow->transform().position();
  EXPECT_LT(engine::Angle(follow->transform().forward(), look), 0.5f);
}

TEST_F(CameraFollowTest, MissionOffsetIsReachedSmoothlyBehindTheDrone) {
  MakeSite(0, 1);
  MakeCamera();
  ToLaunchPrep();
  // Sampled before the next frame, so the two inequalities below pin one single step: it has left
  // this value but has not yet arrived at gameOffset.
  const Vec3 first = follow->currentOffset;
  Frame();
  // Moves towards gameOffset at 1 - e^(-3 dt) per frame, not at once.
  EXPECT_NE(follow->currentOffset, follow->gameOffset);
  EXPECT_NE(follow->currentOffset, first);
  // Ten seconds at 60 frames a second leave a share of e^(-30) of the gap, far below the
  // tolerance.
  Frames(10 * 60);
  EXPECT_NEAR(engine::Distance(follow->currentOffset, follow->gameOffset), 0, 1e-3f);
  const engine::Transform& d = controller->transform();
  const Vec3 expected = d.position() + engine::Euler(0, d.eulerAngles().y, 0) * follow->gameOffset;
  EXPECT_NEAR(engine::Distance(follow->transform().position(), expected), 0, 0.01f);
}

TEST_F(CameraFollowTest, OrbitPitchStaysInsideItsLimitsAndYawIsFree) {
  MakeSite(0, 1);
  MakeCamera();
  Frame();
  Press({500, 500});
  Frame();
  // Dragging up lowers the pitch, down raises it; the yaw follows sideways drags without limit.
  for (int i = 1; i <= 20; ++i) {
    // Twenty steps of 100 carry the pointer to (2500, 2500), enough to run the pitch into its
    // lower limit. The Frame after each step resets the yaw but leaves the pitch alone.
    Move({500.0f + 100 * i, 500.0f + 100 * i});
    follow->HandleOrbitInput();
    Frame();
  }
  EXPECT_EQ(follow->currentOrbitY, follow->minVerticalAngle);
  Move({500, -5000});
  follow->HandleOrbitInput();
  EXPECT_EQ(follow->currentOrbitY, follow->maxVerticalAngle);
  // The yaw starts again from 45 after the last Frame, so only this move counts: 500 - 2500 =
  // -2000 across.
  EXPECT_NEAR(follow->currentOrbitX, 45 - 2000 * eng->input().axisSensitivity * follow->orbitSpeed, 1e-2f);
  Frame();
  follow->currentOrbitX = 400;
  follow->isFirstFrame = true;  // snap to the goal instead of easing towards it
  // Called directly, since a Frame would run the standard follow and put the yaw back to 45 first.
  // A yaw of 400, past a full turn, must still keep the camera at orbitDistance from the drone.
  follow->OrbitCamera();
  const Vec3 p = controller->transform().position();
  EXPECT_NEAR(engine::Distance(follow->transform().position(), p), follow->orbitDistance, 1e-3f);
  // The standard follow in between resets the orbit yaw.
  Frame();
  EXPECT_EQ(follow->currentOrbitX, 45);
}

TEST_F(CameraFollowTest, GlitchShakesAndDisableStopsCameraParticles) {
  MakeSite(0, 1);
  MakeCamera();
  Frame();
  follow->EnableGlitch(0.4f);
  EXPECT_TRUE(follow->isShaking);
  EXPECT_FLOAT_EQ(follow->glitchIntensity, 0.4f);
  follow->DisableGlitch();
  EXPECT_FALSE(follow->isShaking);
  EXPECT_EQ(follow->glitchIntensity, 0);
}

TEST_F(CameraFollowTest, LensExplosionLivesForOnePointTwoSecondsUnderTheCamera) {
  eng.assets().Write("Resources/Effects/LensExplosion.yaml", "name: LensExplosion\n");
  MakeSite(0, 1);
  MakeCamera();
  // The path leaves out the Resources folder and the extension, and the name inside the template
  // is the one Find looks for below.
  follow->cameraLensExplosionPrefab.path = "Effects/LensExplosion";
  follow->cameraLensExplosionPrefab.assets = &eng->assets();
  Frame();
  follow->PlayCameraLensExplosion();
  engine::Transform* fx = follow->transform().Find("LensExplosion");
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(engine::Distance(fx->position(), follow->transform().position()), 1.5f, 1e-3f);
  EXPECT_TRUE(follow->isShaking);
  // 60 frames are 1.0 s, still inside the 1.2 s life; 20 more make 1.33 s, when both the effect
  // and its shake must be over.
  Frames(60);
  EXPECT_NE(follow->transform().Find("LensExplosion"), nullptr);
  Frames(20);
  EXPECT_EQ(follow->transform().Find("LensExplosion"), nullptr);
  EXPECT_FALSE(follow->isShaking);
}

}  // namespace
}  // namespace missiontest
