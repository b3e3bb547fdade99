// The mission's state machine: the play tab, pause and resume, the starter stock, the per-frame
// button visibility and the state dump.
#include "MissionFixture.h"
#include "engine/core/Json.h"
#include "engine/ui/Button.h"

namespace missiontest {
namespace {

// Drives the controller's state machine both through scripted touches and by forcing a state with
// flow().ChangeTo, then reads back the state, the saved inventory, the clock and the visibility of
// HUD objects. Each test builds its own site first. Touches and per-frame updates take effect only
// when a frame is stepped, whereas calls such as PauseGame and SetPlayTabActive change the state
// at once and are checked without one.
class GameStateTest : public MissionTest {};

TEST_F(GameStateTest, StartsInMenuAndTheSceneStartGrantsTheStarterStockOnce) {
  MakeSite(0, 1);
  Frame();
  EXPECT_EQ(controller->state(), GS::InMenu);
  EXPECT_EQ(DroneController::Instance(), controller);
  // The fallback of -1 matches none of the expected values, so a key that was never written fails
  // here instead of passing as 0.
  EXPECT_EQ(save->GetInt("Inventory", "TotalNitroSeconds", -1), 10);
  EXPECT_EQ(save->GetInt("Inventory", "NormalMissileAmmo", -1), 6);
  EXPECT_EQ(save->GetInt("Inventory", "FirstTimeAmmo", -1), 0);

  // A second controller on a save that already had its grant leaves the counts alone.
  save->SetInt("Inventory", "TotalNitroSeconds", 3);
  engine::GameObject* other = eng->CreateObject("Second");
  // Placed away from the origin so that the startPosition check below proves the scene start ran.
  // Without that proof, an unchanged count of 3 could just mean that nothing had happened yet.
  other->transform().SetPosition({5, 5, 5});
  auto* second = other->AddComponent<DroneController>();
  EXPECT_EQ(DroneController::Instance(), second);
  Frame();
  EXPECT_EQ(second->startPosition, engine::Vec3(5, 5, 5));  // its scene start ran
  EXPECT_EQ(save->GetInt("Inventory", "TotalNitroSeconds", -1), 3);
}

TEST_F(GameStateTest, SetPlayTabActiveActsOnlyOutsideFlightAndTheEnd) {
  MakeSite(0, 1);
  Frame();
  struct Case {
    GS from;
    bool active;
    GS to;
  } cases[] = {
      {GS::InMenu, true, GS::PlayTabSelected},
      {GS::PlayTabSelected, false, GS::InMenu},
      {GS::LaunchPrep, false, GS::InMenu},
      {GS::Boosting, true, GS::PlayTabSelected},
      {GS::OutOfFuel, false, GS::InMenu},
      {GS::Paused, false, GS::Paused},
      {GS::Paused, true, GS::Paused},
      {GS::Flying, false, GS::Flying},
      {GS::Orbiting, true, GS::Orbiting},
      {GS::Exploded, true, GS::Exploded},
      {GS::Won, false, GS::Won},
  };
  for (const Case& c : cases) {
    // Every row forces its own starting state, so the result of the row before does not matter.
    // The reserves stay at their full 3, which is why an accepted true leads to PlayTabSelected
    // and not straight to LaunchPrep.
    controller->flow().ChangeTo(c.from);
    controller->SetPlayTabActive(c.active);
    EXPECT_EQ(controller->state(), c.to) << DroneController::StateName(c.from);
  }
}

TEST_F(GameStateTest, AnIncompleteFleetGoesStraightToLaunchPrepWithoutCharging) {
  MakeSite(0, 1);
  Frame();
  EXPECT_EQ(controller->currentReserves, 3);
  // Two of three drones left counts as a fleet already in use, so the call below skips the play
  // tab and its tap, and no energy is taken.
  controller->currentReserves = 2;
  controller->SetPlayTabActive(true);
  EXPECT_EQ(controller->state(), GS::LaunchPrep);
  EXPECT_FALSE(controller->hasConsumedEnergy);
}

TEST_F(GameStateTest, TapOnThePlayTabChargesOnceAndStartsLaunchPrep) {
  MakeSite(0, 1);
  ToLaunchPrep();
  EXPECT_TRUE(controller->hasConsumedEnergy);
  // Holding the finger or moving it does not launch; a new press does.
  Frames(3);
  EXPECT_EQ(controller->state(), GS::LaunchPrep);
  Press();
  Frame();
  EXPECT_EQ(controller->state(), GS::Boosting);
}

TEST_F(GameStateTest, PauseFreezesTimeAndResumeRestoresTheState) {
  MakeSite(0, 1);
  ToLaunchPrep();
  // Only flight can be paused.
  controller->PauseGame();
  EXPECT_EQ(controller->state(), GS::LaunchPrep);
  // Pressing for one frame enters Boosting and letting go in the next enters Flying, the state
  // PauseGame needs here.
  Press();
  Frame();
  Release();
  Frame();
  ASSERT_EQ(controller->state(), GS::Flying);

  controller->PauseGame();
  EXPECT_EQ(controller->state(), GS::Paused);
  EXPECT_EQ(eng->time().timeScale, 0);
  const engine::Vec3 p = controller->transform().position();
  const float fuel = controller->currentFuel;
  // Thirty frames would be half a second of flight at normal time scale, so exact equality shows
  // that neither movement nor fuel use advanced.
  Frames(30);
  EXPECT_EQ(controller->transform().position(), p);
  EXPECT_EQ(controller->currentFuel, fuel);

  controller->ResumeGame();
  EXPECT_EQ(controller->state(), GS::Flying);
  EXPECT_EQ(eng->time().timeScale, 1);
  // Resuming alone moves nothing; one frame has to run before the drone gains distance along z.
  Frame();
  EXPECT_GT(controller->transform().position().z, p.z);
}

TEST_F(GameStateTest, SettingsFromPauseWithoutAMenuKeepsThePausePanel) {
  MakeSite(0, 1);
  engine::GameObject* panel = eng->CreateObject("PausePanel");
  controller->pausePanel = panel;
  ToLaunchPrep();
  Press();
  Frame();
  Release();
  Frame();
  controller->PauseGame();
  ASSERT_TRUE(panel->activeSelf());
  // MakeSite creates no menu object, so there is nothing for this call to open.
  controller->SettingsFromPause();
  // Nothing could show the settings: the frozen flight keeps its way back.
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(controller->state(), GS::Paused);
  controller->ResumeGame();
  EXPECT_EQ(controller->state(), GS::Flying);
}

TEST_F(GameStateTest, ResumeWithoutAPauseGoesToTheInitialStateBeforePause) {
  MakeSite(0, 1);
  Frame();
  // LaunchPrep is forced without PauseGame, so no state was stored to return to and ResumeGame
  // ends in InMenu.
  controller->flow().ChangeTo(GS::LaunchPrep);
  controller->ResumeGame();
  EXPECT_EQ(controller->state(), GS::InMenu);
}

TEST_F(GameStateTest, MenuOnlyObjectAndPauseButtonFollowTheState) {
  MakeSite(0, 1);
  engine::GameObject* menuOnly = eng->CreateObject("MenuOnly");
  engine::GameObject* pauseButton = eng->CreateObject("PauseButton");
  engine::GameObject* powerups = eng->CreateObject("Powerups");
  controller->menuOnlyObject = menuOnly;
  controller->Hud().flight.pauseButton = pauseButton->AddComponent<engine::Button>();
  controller->Hud().powerUps.powerupsRootPanel = powerups;
  ToLaunchPrep();
  EXPECT_FALSE(menuOnly->activeSelf());
  EXPECT_FALSE(pauseButton->activeSelf());
  EXPECT_FALSE(powerups->activeSelf());
  Press();
  Frame();
  Release();
  Frame();
  EXPECT_TRUE(pauseButton->activeSelf());
  EXPECT_TRUE(powerups->activeSelf());
  // A rewind through a short recording of the drone where it stands.
  for (int i = 0; i < 12; ++i) controller->Rewind().RecordRewindData();
  controller->Rewind().StartRewind();
  // If the rewind had not started, the visibility check after the next frame would prove nothing
  // about it.
  ASSERT_TRUE(controller->Rewind().IsRewinding());
  Frame();
  EXPECT_FALSE(powerups->activeSelf());
}

TEST_F(GameStateTest, StateDumpNamesTheStateAndTheFlightValues) {
  // Drone 2 is the fixture's Quad record, whose template sets isQuadcopter, hence the Quadcopter
  // kind in the dump.
  MakeSite(2, 1);
  ToLaunchPrep();
  const std::string dump = eng->DumpState();
  // The tap in ToLaunchPrep has paid the energy, while the fleet is still complete at 3. For
  // maxFuelTime only the key is searched, so its value may change freely.
  for (const char* piece : {"\"mission\"", "\"gameState\":\"LaunchPrep\"", "\"droneKind\":\"Quadcopter\"",
                            "\"currentReserves\":3", "\"hasConsumedEnergy\":true", "\"maxFuelTime\""})
    EXPECT_NE(dump.find(piece), std::string::npos) << piece << " in " << dump;
}

}  // namespace
}  // namespace missiontest
