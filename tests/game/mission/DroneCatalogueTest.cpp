// Spawning drone models from the catalogue: wiring, upgrades, the fleet and part assembly.
#include "MissionFixture.h"

namespace missiontest {
namespace {

using game::DroneBody;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class DroneCatalogueTest : public MissionTest {};

// The first model is not requested here: running a frame after MakeSite spawns the selected drone.
// The later SpawnDroneByID call then checks that a swap replaces the model and resets what depends
// on its kind.
TEST_F(DroneCatalogueTest, SpawnWiresTheModelIntoTheController) {
  MakeSite(0, 1);
  Frame();
  ASSERT_NE(controller->currentActiveBody.get(), nullptr);
  engine::GameObject* model = controller->currentActiveBody.get();
  EXPECT_EQ(model->transform().parent(), &controller->transform());
  EXPECT_FALSE(controller->isCurrentDroneUCAV);
  EXPECT_FALSE(controller->isCurrentDroneQuadcopter);
  // Parts are compared by address with the children of this very model, so a reference left over
  // from another model would fail.
  EXPECT_EQ(controller->Rig().parts().propeller.get(), &model->transform().Find("Propeller")->gameObject());
  EXPECT_EQ(controller->jetBooster.get(), &model->transform().Find("Booster")->gameObject());
  // The shield bubble falls back to the child of that name, hidden.
  ASSERT_NE(controller->PowerUps().ShieldSphere(), nullptr);
  EXPECT_FALSE(controller->PowerUps().ShieldSphere()->activeSelf());
  EXPECT_TRUE(launcher->activeSelf());
  EXPECT_EQ(controller->transform().position(), kamikazeStart->transform().position());
  EXPECT_EQ(controller->startPosition, kamikazeStart->transform().position());

  controller->SpawnDroneByID(2);
  // The frame gives the replaced model time to go before the children are counted.
  Frame();
  EXPECT_TRUE(controller->isCurrentDroneQuadcopter);
  EXPECT_FALSE(launcher->activeSelf());
  EXPECT_EQ(controller->Rig().parts().quadPropellers.size(), 4u);
  // Exactly one model under the controller.
  int models = 0;
  // Counts only children that carry a DroneBody, so other objects parented to the controller do
  // not disturb the result.
  for (auto* child : controller->transform().children())
    models += child->gameObject().GetComponent<DroneBody>() ? 1 : 0;
  EXPECT_EQ(models, 1);
  // Flaps found by name: "flap_l" and "flap_r" in any case.
  ASSERT_NE(controller->leftFlap.get(), nullptr);
  EXPECT_EQ(controller->leftFlap->name(), "Wing_L_flap_l");
  ASSERT_NE(controller->rightFlap.get(), nullptr);
  EXPECT_EQ(controller->rightFlap->name(), "Wing_R_FLAP_R");
}

// The two failures end differently. An id with no record leaves the flying model untouched, while
// a record whose template cannot be loaded costs the current model and logs the path that was
// tried.
TEST_F(DroneCatalogueTest, UnknownIdKeepsTheModelAndAMissingTemplateLeavesNone) {
  MakeSite(0, 1);
  Frame();
  engine::GameObject* model = controller->currentActiveBody.get();
  controller->SpawnDroneByID(42);
  EXPECT_EQ(controller->currentActiveBody.get(), model);
  // The capture has to exist before the failing spawn, or the message would be missed.
  engine::LogCapture log;
  controller->allDrones.push_back(Record(7, "Nowhere", 30));
  controller->SpawnDroneByID(7);
  EXPECT_EQ(controller->currentActiveBody.get(), nullptr);
  EXPECT_TRUE(log.Contains("Drones/Nowhere"));
}

TEST_F(DroneCatalogueTest, UpgradeFormulasPerKind) {
  MakeSite(0, 1);
  Frame();
  // Levels start at 1, so a level adds (level - 1) steps. In the second row engine 3 gives speed
  // 30 + 2 = 32 and maneuver 10 + 2 * 0.3 = 10.6, battery 2 gives 400 / 32 + 2 = 14.5 of fuel, and
  // armor 4 gives a drop of 1 - 3 * 0.05 = 0.85.
  struct Case {
    int drone;
    int engineLevel, batteryLevel, armorLevel;
    float speed, maneuver, fuel, drop;
  } cases[] = {
      // Kamikaze 30: +1 per engine level; no target: 400 / speed + 1.5 + 0.5 per battery level.
      {0, 1, 1, 1, 30, 10, 400.0f / 30 + 1.5f, 1},
      {0, 3, 2, 4, 32, 10.6f, 400.0f / 32 + 2.0f, 0.85f},
      // UCAV 30: only +0.2 per engine level.
      {3, 3, 1, 1, 30.4f, 10.6f, 400.0f / 30.4f + 1.5f, 1},
      // Quadcopter 25.
      {2, 2, 3, 2, 26, 10.3f, 400.0f / 26 + 2.5f, 0.95f},
  };
  // Levels are only ever raised and carry over between rows, so rows for the same drone must be
  // listed with rising levels.
  for (const Case& c : cases) {
    // Upgrades are read for the selected drone, not for the id being spawned, so the two must
    // agree here.
    save->selectedDroneID = c.drone;
    for (const char* attr : {"Engine", "Battery", "Armor"}) {
      // The loop below ends only when the level reaches the target, so a target above what
      // UpgradeAttribute can reach would hang the test.
      const int target = std::string(attr) == "Engine"    ? c.engineLevel
                         : std::string(attr) == "Battery" ? c.batteryLevel
                                                          : c.armorLevel;
      while (save->GetUpgradeLevel(c.drone, attr) < target) save->UpgradeAttribute(c.drone, attr);
    }
    controller->SpawnDroneByID(c.drone);
    // Twice in a row: the armour reduction does not pile up.
    controller->SpawnDroneByID(c.drone);
    EXPECT_NEAR(controller->baseForwardSpeed, c.speed, 1e-4f) << c.drone;
    EXPECT_NEAR(controller->maneuverSpeed, c.maneuver, 1e-4f) << c.drone;
    EXPECT_NEAR(controller->maxFuelTime, c.fuel, 1e-3f) << c.drone;
    EXPECT_EQ(controller->currentFuel, controller->maxFuelTime);
    // If the second spawn reduced the already reduced value, armor 4 would give about 0.7 instead
    // of 0.85.
    EXPECT_NEAR(controller->dropForce, c.drop, 1e-5f) << c.drone;
  }
}

TEST_F(DroneCatalogueTest, FuelIsSizedFromThePreviousStartToTheTarget) {
  MakeSite(0, 1);
  engine::GameObject* target = eng->CreateObject("Target");
  target->transform().SetPosition({0, 2, 300});
  // Set before the first frame, because that frame spawns the drone and sizes its fuel.
  controller->finalTarget = target;
  Frame();
  // The first spawn measured from where the controller stood (the origin) before placing it.
  EXPECT_NEAR(controller->maxFuelTime, engine::Distance({0, 0, 0}, {0, 2, 300}) / 30 + 1.5f, 1e-3f);
  // This spawn measures from the start position the first one recorded, about 300 from the target:
  // 300 / 30 + 1.5 = 11.5.
  controller->SpawnDroneByID(0);
  EXPECT_NEAR(controller->maxFuelTime, 300.0f / 30 + 1.5f, 1e-3f);
}

// Drone 2 is selected and gets one engine upgrade, yet drone 0 flies: its base speed of 30 plus
// one step gives 31. Drone 0's own upgrades would leave 30, and flying the quadcopter would give
// 26.
TEST_F(DroneCatalogueTest, TutorialFliesDroneZeroWithTheSelectedDronesUpgrades) {
  MakeSite(2, 0);
  save->UpgradeAttribute(2, "Engine");
  Frame();
  EXPECT_FALSE(controller->isCurrentDroneQuadcopter);
  EXPECT_NEAR(controller->baseForwardSpeed, 31, 1e-4f);
}

TEST_F(DroneCatalogueTest, FleetIsFilledOnlyFromTheMenuStates) {
  MakeSite(0, 1);
  // The perk must be set before the frame, since the first spawn happens in the menu state and
  // fills the fleet.
  save->hasExtraDronePerk = true;
  Frame();
  EXPECT_EQ(controller->currentReserves, 4);
  // A value the fill would not produce, so an unwanted refill during LaunchPrep would show.
  controller->currentReserves = 2;
  controller->flow().ChangeTo(GS::LaunchPrep);
  controller->SpawnDroneByID(0);
  EXPECT_EQ(controller->currentReserves, 2);
  controller->flow().ChangeTo(GS::InMenu);
  controller->SpawnDroneByID(3);
  EXPECT_EQ(controller->currentReserves, 1);  // a UCAV flies alone
}

// The controller has to get through its first frame without a save manager and simply stay in the
// menu.
TEST_F(DroneCatalogueTest, WithoutASaveManagerNoDroneIsSpawned) {
  MakeSite(0, 1, /*withSave*/ false);
  Frame();
  EXPECT_EQ(controller->currentActiveBody.get(), nullptr);
  EXPECT_EQ(controller->state(), GS::InMenu);
}

TEST_F(DroneCatalogueTest, PartsMountFromTheirPathsAndFlapMountsWinOverNames) {
  // The files follow Parts/drone id/category/index under Resources. They are written before the
  // first frame because the spawn mounts index 0 of each category.
  eng.assets().Write("Resources/Parts/0/Body/0.yaml", "name: BodyZero\n");
  eng.assets().Write("Resources/Parts/0/Body/1.yaml", "name: BodyOne\n");
  eng.assets().Write("Resources/Parts/0/LeftFlap/0.yaml", "name: LFlapZero\n");
  eng.assets().Write("Resources/Parts/0/RightFlap/0.yaml", "name: RFlapZero\n");
  MakeSite(0, 1);
  Frame();
  auto* body = controller->currentActiveBody->GetComponent<DroneBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->myDroneID, 0);
  ASSERT_EQ(body->bodyMount->transform().childCount(), 1u);
  EXPECT_EQ(body->bodyMount->transform().GetChild(0)->gameObject().name(), "BodyZero");
  // The template also has children matching the flap name search, but a part sitting on a flap
  // mount takes precedence.
  EXPECT_EQ(controller->leftFlap->name(), "LFlapZero");
  EXPECT_EQ(controller->rightFlap->name(), "RFlapZero");

  body->PreviewPart("Body", 1);
  // Checked without running a frame, so the old part must leave the mount during the call itself
  // rather than at the end of the frame.
  ASSERT_EQ(body->bodyMount->transform().childCount(), 1u);
  EXPECT_EQ(body->bodyMount->transform().GetChild(0)->gameObject().name(), "BodyOne");
  // A part that does not exist leaves the mount empty.
  body->PreviewPart("Body", 9);
  EXPECT_EQ(body->bodyMount->transform().childCount(), 0u);
  // "Flaps" stands for a pair of mounts but resolves to the left one; an unknown category gives
  // null, which callers must expect.
  EXPECT_EQ(body->GetMountByCategory("Flaps"), body->leftFlapMount.get());
  EXPECT_EQ(body->GetMountByCategory("Tail"), nullptr);
  EXPECT_EQ(DroneBody::PartPath(3, "Wing-Middle", 2), "Parts/3/Wing-Middle/2");
  // The second argument picks the side, and false means right.
  EXPECT_EQ(DroneBody::FlapPath(3, false, 1), "Parts/3/RightFlap/1");
}

}  // namespace
}  // namespace missiontest
