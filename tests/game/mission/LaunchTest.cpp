// The launch runs: booster on the rail, vertical climb, runway roll.
#include "MissionFixture.h"

namespace missiontest {
namespace {

using engine::Vec3;

class LaunchTest : public MissionTest {};

TEST_F(LaunchTest, KamikazeHeldOneSecondThenReleasedFliesAtTheBoostFormulaSpeed) {
  MakeSite(/*drone*/ 0, /*level*/ 1);
  ToLaunchPrep();
  const Vec3 start = controller->startPosition;
  EXPECT_NEAR(controller->transform().eulerAngles().x, 360 - 12.818f, 1e-3f);  // nose up on the rail
  engine::GameObject* booster = controller->jetBooster.get();
  ASSERT_NE(booster, nullptr);

  Press();
  Frame();
  EXPECT_EQ(controller->state(), GS::Boosting);
  Frames(60);  // held for one second of boost
  Release();
  Frame();

  EXPECT_EQ(controller->state(), GS::Flying);
  // Speed rises linearly from cruise (30) to 80 over the 4 s burn; 61 frames of boost ran.
  const float burnt = 4 - controller->currentBoostTimer;
  EXPECT_NEAR(burnt, 61.0f / 60.0f, 1e-3f);
  EXPECT_NEAR(controller->currentForwardSpeed, 30 + 50 * burnt / 4, 1e-3f);
  // The booster is thrown off into the world and goes after 5 s.
  EXPECT_EQ(controller->lastDetachedBooster.get(), booster);
  EXPECT_EQ(booster->transform().parent(), nullptr);
  EXPECT_EQ(controller->jetBooster.get(), nullptr);
  // The drone climbed along its nose-up axis.
  EXPECT_GT(controller->transform().position().y, start.y + 1);
  Frames(5 * 60);
  EXPECT_EQ(controller->lastDetachedBooster.get(), nullptr);
}

TEST_F(LaunchTest, SledRidesTheRailUntilTheDroneLeavesIt) {
  MakeSite(0, 1);
  ToLaunchPrep();
  const Vec3 sledStart = sled->transform().position();
  Press();
  Frames(10);
  const float sledMoved = engine::Distance(sled->transform().position(), sledStart);
  const float droneMoved = engine::Distance(controller->transform().position(), controller->startPosition);
  EXPECT_FALSE(controller->isOffRail);
  // The sled moves with the drone, one frame behind the rail test.
  EXPECT_NEAR(sledMoved, droneMoved, 0.5f);
  Frames(30);
  EXPECT_TRUE(controller->isOffRail);
  const Vec3 sledStop = sled->transform().position();
  Frames(10);
  EXPECT_EQ(sled->transform().position(), sledStop);
  EXPECT_LT(engine::Distance(sledStop, sledStart), controller->railLength + 2);
}

TEST_F(LaunchTest, HoldingPastTheBurnTimeDestroysTheDrone) {
  MakeSite(0, 1);
  ToLaunchPrep();
  Press();
  Frames(4 * 60 + 2);
  EXPECT_EQ(controller->state(), GS::Exploded);
  EXPECT_EQ(controller->lastLossReason, DroneController::kBoosterBurnOutReason);
}

TEST_F(LaunchTest, BurnOutOnTheTutorialLevelReloadsTheScene) {
  eng->scenes().SetSceneList({"Site"});
  eng.assets().Write("scenes/Site.yaml", "objects:\n  - name: Marker\n");
  eng->scenes().LoadSceneNow("Site");
  MakeSite(0, 0);
  ToLaunchPrep();
  Press();
  Frames(4 * 60 + 2);
  // The old scene is gone and a fresh one of the same name is loaded.
  EXPECT_NE(eng->Find("Marker"), nullptr);
  EXPECT_EQ(eng->Find("KamikazeStart"), nullptr);
  EXPECT_EQ(eng->scenes().activeSceneName(), "Site");
}

TEST_F(LaunchTest, QuadcopterClimbsAndFliesOnceItRose7_8) {
  MakeSite(2, 1);
  ToLaunchPrep();
  EXPECT_TRUE(controller->isCurrentDroneQuadcopter);
  EXPECT_NEAR(controller->transform().eulerAngles().x, 0, 1e-3f);  // stands level
  const float startY = controller->startPosition.y;
  Press();
  Frame();
  float before = startY, previous = startY;
  for (int i = 0; i < 600 && controller->state() == GS::Boosting; ++i) {
    previous = before;
    before = controller->transform().position().y;
    Frame();
  }
  ASSERT_EQ(controller->state(), GS::Flying);
  // Judged on the height before the frame's climb: the switching frame began at 7.8 or more,
  // the frame before it below.
  EXPECT_GE(before, startY + 7.8f);
  EXPECT_LT(previous, startY + 7.8f);
  EXPECT_TRUE(controller->isTouching);
  EXPECT_GT(controller->transform().position().z, controller->startPosition.z);  // drifted forward
}

TEST_F(LaunchTest, UcavRollsRotatesAndFliesFifteenAboveItsStart) {
  MakeSite(3, 1);
  ToLaunchPrep();
  EXPECT_TRUE(controller->isCurrentDroneUCAV);
  // Moved to the runway for the launch preparation.
  EXPECT_EQ(controller->transform().position(), runwayStart->transform().position());
  Press();
  Frame();
  bool pitchedUp = false;
  float speedAtFirstClimb = -1;
  float lastY = controller->transform().position().y;
  for (int i = 0; i < 60 * 30 && controller->state() == GS::Boosting; ++i) {
    Frame();
    const float y = controller->transform().position().y;
    if (speedAtFirstClimb < 0 && y > lastY + 1e-5f) speedAtFirstClimb = controller->currentForwardSpeed;
    lastY = y;
    pitchedUp = pitchedUp || engine::DeltaAngle(0, controller->transform().eulerAngles().x) < -5;
  }
  ASSERT_EQ(controller->state(), GS::Flying);
  EXPECT_TRUE(pitchedUp);
  // No climb before half the cruise speed.
  EXPECT_GT(speedAtFirstClimb, 0.5f * controller->baseForwardSpeed);
  EXPECT_GE(controller->transform().position().y, controller->startPosition.y + 15);
  EXPECT_LT(controller->transform().position().y, controller->startPosition.y + 15.5f);
}

TEST_F(LaunchTest, CancelLaunchPrepGoesBackToThePlayTabAndKeepsTheEnergyPaid) {
  MakeSite(0, 1);
  ToLaunchPrep();
  EXPECT_TRUE(controller->hasConsumedEnergy);
  controller->CancelLaunchPrep();
  EXPECT_EQ(controller->state(), GS::PlayTabSelected);
  EXPECT_TRUE(controller->hasConsumedEnergy);
  Tap();
  EXPECT_EQ(controller->state(), GS::LaunchPrep);
}

}  // namespace
}  // namespace missiontest
