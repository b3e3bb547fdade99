// Free flight: the stick, the speed model, damage drift, the corridor limits and fuel.
#include "MissionFixture.h"

namespace missiontest {
namespace {

using engine::Vec2;
using engine::Vec3;

class FlightTest : public MissionTest {
 protected:
  // A kamikaze drone released from the rail at once: flying, finger up.
  void Launch(int drone = 0, int level = 1) {
    MakeSite(drone, level);
    ToLaunchPrep();
    Press();
    Frame();
    Release();
    Frame();
    ASSERT_EQ(controller->state(), GS::Flying);
  }
  // Puts the drone level at a height inside the corridor with no stick.
  void Level(float height = 20) {
    controller->transform().SetPositionAndRotation({controller->startPosition.x, height, 50},
                                                   engine::Identity());
    controller->inputVector = Vec2(0);
    controller->currentFuel = controller->maxFuelTime;
  }
};

TEST_F(FlightTest, StickFollowsTheDragFromWhereTheFingerWentDown) {
  Launch();
  Level();
  struct Case {
    Vec2 drag;
    Vec2 stick;
  } cases[] = {
      {{0, 0}, {0, 0}},         // finger down and still: zero
      {{216, 0}, {0.5f, 0}},    // 20 % of the width is half deflection
      {{0, -384}, {0, -0.5f}},  // down on the screen is negative
      {{2000, 3000}, {1, 1}},   // more than 40 % clamps
      {{-2000, -3000}, {-1, -1}},
  };
  for (const Case& c : cases) {
    Press({500, 800});
    Frame();
    Move(Vec2(500, 800) + c.drag);
    Frame();
    EXPECT_NEAR(controller->targetInputVector.x, c.stick.x, 1e-4f) << c.drag.x;
    EXPECT_NEAR(controller->targetInputVector.y, c.stick.y, 1e-4f) << c.drag.y;
    Release(Vec2(500, 800) + c.drag);
    Frame();
  }
}

TEST_F(FlightTest, ReleasingReturnsTheStickSlowerThanSteeringMovesIt) {
  Launch();
  Level();
  Press({500, 800});
  Frame();
  Move({1500, 800});
  Frame();
  // Smoothed at rate 15 towards the target while steering.
  EXPECT_NEAR(controller->inputVector.x, 15.0f / 60.0f, 1e-4f);
  Frames(120);
  EXPECT_NEAR(controller->inputVector.x, 1, 1e-3f);
  Release({1500, 800});
  Frame();
  EXPECT_FALSE(controller->isTouching);
  EXPECT_NEAR(controller->inputVector.x, 1 - 8.0f / 60.0f, 1e-4f);
}

TEST_F(FlightTest, SpeedSettlesOnTheTargetOfTheVerticalStick) {
  Launch();
  // Pulling up slows towards minDiveSpeed (15), diving speeds towards maxDiveSpeed (45); inside
  // +-0.1 the cruise speed (30) holds.
  struct Case {
    float iy;
    float speed;
  } cases[] = {{0.1f, 30}, {0.12f, 30 - 15 * 0.12f}, {0.5f, 22.5f}, {1, 15}, {-0.6f, 39}, {-1, 45}};
  for (const Case& c : cases) {
    Level();
    Press({500, 800});
    Frame();
    Move({500, 800 + c.iy * 1920 / 2.5f});
    Frames(6 * 60);
    EXPECT_NEAR(controller->currentForwardSpeed, c.speed, 0.02f) << "iy " << c.iy;
    Release({500, 800});
    Frames(90);
  }
}

TEST_F(FlightTest, OneDamagedWingDriftsAndBanksBothDrop) {
  Launch();
  Level();
  controller->isLeftWingDamaged = true;
  const float x0 = controller->transform().position().x;
  Frames(60);
  // 0.8 x maneuverSpeed (10) units per second to the left, rolled towards it.
  EXPECT_NEAR(controller->transform().position().x - x0, -8, 0.3f);
  EXPECT_GT(engine::DeltaAngle(0, controller->transform().eulerAngles().z), 5);

  Level();
  controller->isRightWingDamaged = true;
  const Vec3 p0 = controller->transform().position();
  Frames(60);
  const Vec3 p1 = controller->transform().position();
  EXPECT_NEAR(p1.x, p0.x, 0.2f);
  // Drop of dropForce x maneuverSpeed per second (the pitch turns some of it into forward motion).
  EXPECT_LT(p1.y, p0.y - 5);
}

TEST_F(FlightTest, CorridorLimitsHoldSidewaysAndAtTheCeiling) {
  Launch();
  Level(44);
  Press({500, 800});
  Frame();
  Move({3000, 3000});  // full right, full up
  Frames(8 * 60);
  const Vec3 p = controller->transform().position();
  EXPECT_NEAR(p.x, controller->startPosition.x + controller->maxHorizontalDeviation, 1e-3f);
  EXPECT_NEAR(p.y, 45, 1e-3f);
}

TEST_F(FlightTest, AStartAboveTheCeilingIsPulledDownOnTheFirstFrame) {
  Launch();
  Level(60);
  Frame();
  EXPECT_LE(controller->transform().position().y, 45);
}

TEST_F(FlightTest, TutorialHasAFloorNoFuelUseAndNoNoseDownAtIt) {
  Launch(0, 0);
  Level(10.2f);
  const float fuel = controller->currentFuel;
  Press({500, 1500});
  Frame();
  Move({500, 0});  // full down
  Frames(120);
  EXPECT_NEAR(controller->transform().position().y, controller->tutorialMinHeight, 1e-3f);
  EXPECT_NEAR(engine::DeltaAngle(0, controller->transform().eulerAngles().x), 0, 0.5f);
  EXPECT_EQ(controller->currentFuel, fuel);
}

TEST_F(FlightTest, EmptyTankFallsThenExplodesAfterFourAndAHalfSeconds) {
  Launch();
  Level();
  controller->currentFuel = 0.05f;
  Frames(4);
  ASSERT_EQ(controller->state(), GS::OutOfFuel);
  EXPECT_EQ(controller->currentFuel, 0);
  const float y0 = controller->transform().position().y;
  Frames(60);
  EXPECT_LT(controller->transform().position().y, y0 - 10);                       // falls at 15 per second
  EXPECT_GT(engine::DeltaAngle(0, controller->transform().eulerAngles().x), 30);  // nose goes down
  Frames(3 * 60);
  EXPECT_EQ(controller->state(), GS::OutOfFuel);
  Frames(40);
  EXPECT_EQ(controller->state(), GS::Exploded);
  EXPECT_EQ(controller->lastLossReason, DroneController::kFallReason);
}

TEST_F(FlightTest, UcavOutOfFuelExplodesAtOnce) {
  MakeSite(3, 1);
  ToLaunchPrep();
  controller->flow().ChangeTo(GS::Flying);
  controller->currentFuel = 0.01f;
  Frame();
  EXPECT_EQ(controller->state(), GS::Exploded);
  EXPECT_EQ(controller->lastLossReason, DroneController::kUcavOutOfFuelReason);
}

TEST_F(FlightTest, FlapsFollowTheStickUnlessTheirWingIsDamaged) {
  Launch();
  Level();
  engine::GameObject* left = eng->CreateObject("LeftFlap");
  engine::GameObject* right = eng->CreateObject("RightFlap");
  controller->leftFlap = left;
  controller->rightFlap = right;
  controller->isRightWingDamaged = true;
  Press({500, 800});
  Frame();
  Move({500, 3000});  // full up: both flaps would go to +25 about X
  Frames(120);
  EXPECT_NEAR(engine::EulerAngles(left->transform().localRotation()).x, 25, 0.5f);
  EXPECT_EQ(right->transform().localRotation(), engine::Identity());
}

}  // namespace
}  // namespace missiontest
