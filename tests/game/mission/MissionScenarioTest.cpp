// Whole launches on the real main scene, headless, with scripted touches.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/InstallSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameModule.h"
#include "game/menus/MenuManager.h"
#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"
#include "game/text/PersianTextEngine.h"
#include "game/world/MissileSpawner.h"
#include "support/ScenarioFixture.h"
#include "support/TestEngine.h"

namespace {

using game::DroneController;
using GS = DroneController::GameState;

class MissionScenario : public scenario::ScenarioTest {
 protected:
  MissionScenario() : ScenarioTest(99) {}
  void SetUp() override {
    // The menu's opening plays once per run and holds taps meanwhile; these launches start after it.
    eng.run().Get<game::MenuRunState>().hasSeenIntro = true;
    ScenarioTest::SetUp();
  }
  // A HUD object by its path under the HUD canvas, active or not.
  engine::GameObject* Hud(const std::string& path) {
    return eng.activeScene().FindPath("Mission/HUD/" + path);
  }
  std::string Shown(const char* path) {
    engine::GameObject* go = Hud(path);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
};

TEST_F(MissionScenario, SceneStartOpensThePlayTabAndATapStartsLaunchPrepWithTheKindsPrompt) {
  struct Case {
    int drone;
    const char* prompt;
  } cases[] = {{0, DroneController::kHoldToFlyText},
               {2, DroneController::kTouchToFlyText},
               {3, DroneController::kTouchToFlyText}};
  for (const Case& c : cases) {
    Play(c.drone, 1);
    EXPECT_EQ(ctl->state(), GS::PlayTabSelected);
    EXPECT_EQ(Shown("ClickToStartText"), game::PersianTextEngine::Fix(DroneController::kTapToStartText));
    // A tap on the settings button (top left) is the button's, not a launch.
    eng.input().PointerDown(0, {110, 1920 - 110});
    Frame();
    eng.input().PointerUp(0, {110, 1920 - 110});
    Frame();
    EXPECT_EQ(ctl->state(), GS::PlayTabSelected);
    Tap();
    ASSERT_EQ(ctl->state(), GS::LaunchPrep) << c.drone;
    EXPECT_EQ(Shown("HoldToFlyText"), game::PersianTextEngine::Fix(c.prompt)) << c.drone;
    const std::string dump = eng.DumpState();
    EXPECT_NE(dump.find("\"gameState\":\"LaunchPrep\""), std::string::npos);
    EXPECT_NE(dump.find("\"HoldToFlyText\":\"" + game::PersianTextEngine::Fix(c.prompt) + "\""),
              std::string::npos);
  }
}

TEST_F(MissionScenario, TheReturnButtonSlidesInForLaunchPrepAndCancelsIt) {
  Play(0, 1);
  Tap();
  ASSERT_EQ(ctl->state(), GS::LaunchPrep);
  Frames(30);
  auto* rect = Hud("ReturnToMenuButton")->GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->anchoredPosition, ctl->Hud().launchSite.returnBtnVisiblePos);
  // Bottom centre of the canvas, 150 up: the button, not a launch.
  eng.input().PointerDown(0, {540, 150});
  Frame();
  eng.input().PointerUp(0, {540, 150});
  Frame();
  EXPECT_EQ(ctl->state(), GS::PlayTabSelected);
  Frames(30);
  EXPECT_EQ(rect->anchoredPosition, ctl->Hud().launchSite.returnBtnHiddenPos);
  EXPECT_TRUE(ctl->hasConsumedEnergy);

  // On the tutorial level it never comes in.
  Play(0, 0);
  Tap();
  Frames(30);
  EXPECT_EQ(Hud("ReturnToMenuButton")->GetComponent<engine::RectTransform>()->anchoredPosition,
            ctl->Hud().launchSite.returnBtnHiddenPos);
}

TEST_F(MissionScenario, KamikazeHeldOneSecondFliesAndStaysInsideTheCorridorWhileSteered) {
  Play(0, 1);
  Tap();
  ASSERT_EQ(ctl->state(), GS::LaunchPrep);
  eng.input().PointerDown(0, kSky);
  Frames(60);
  eng.input().PointerUp(0, kSky);
  Frame();
  ASSERT_EQ(ctl->state(), GS::Flying);
  const float burnt = ctl->maxBoostTime - ctl->currentBoostTimer;
  EXPECT_NEAR(ctl->currentForwardSpeed,
              engine::Lerp(ctl->baseForwardSpeed, ctl->maxBoostSpeed, burnt / ctl->maxBoostTime), 0.5f);
  ASSERT_NE(ctl->lastDetachedBooster.get(), nullptr);
  EXPECT_EQ(ctl->lastDetachedBooster->transform().parent(), nullptr);

  // Hard right and up for three seconds: banks right, stays within 50 of the start and under 45.
  eng.input().PointerDown(0, {300, 700});
  Frame();
  eng.input().PointerMove(0, {1080, 1900});
  float maxBank = 0;
  for (int i = 0; i < 180 && ctl->state() == GS::Flying; ++i) {
    Frame();
    maxBank = std::min(maxBank, engine::DeltaAngle(0, ctl->transform().eulerAngles().z));
    EXPECT_LE(ctl->transform().position().y, 45.001f);
    EXPECT_LE(std::fabs(ctl->transform().position().x - ctl->startPosition.x), 50.001f);
  }
  EXPECT_LT(maxBank, -8);  // rolled right (negative roll)
  EXPECT_GT(ctl->transform().position().x, ctl->startPosition.x + 10);
  eng.input().PointerUp(0, {1080, 1900});
  Frame();
}

TEST_F(MissionScenario, FuelRunsOutIntoTheFallAndPauseFreezesIt) {
  Play(0, 1);
  Tap();
  eng.input().PointerDown(0, kSky);
  Frame();
  eng.input().PointerUp(0, kSky);
  Frame();
  ASSERT_EQ(ctl->state(), GS::Flying);

  // The pause button (top right of the portrait canvas) pauses; the press never steers.
  const engine::Vec2 pauseButton{1080 - 110, 1920 - 110};
  eng.input().PointerDown(0, pauseButton);
  Frame();
  eng.input().PointerUp(0, pauseButton);
  Frame();
  ASSERT_EQ(ctl->state(), GS::Paused);
  EXPECT_EQ(ctl->inputVector, engine::Vec2(0));
  const float fuel = ctl->currentFuel;
  const engine::Vec3 p = ctl->transform().position();
  ASSERT_NE(Hud("PausePanel"), nullptr);
  EXPECT_TRUE(Hud("PausePanel")->activeSelf());
  Frames(60);
  EXPECT_EQ(ctl->currentFuel, fuel);
  EXPECT_EQ(ctl->transform().position(), p);
  ctl->ResumeGame();
  EXPECT_EQ(ctl->state(), GS::Flying);
  EXPECT_FALSE(Hud("PausePanel")->activeSelf());

  // This flight is about the tank: the level's missile defence stays silent.
  if (auto* spawner = eng.FindObjectOfType<game::MissileSpawner>()) spawner->missilePrefabs.clear();
  // Pull up (slow) so the drone stays airborne until the tank runs dry.
  eng.input().PointerDown(0, {540, 300});
  Frame();
  eng.input().PointerMove(0, {540, 1000});
  for (int i = 0; i < 60 * 20 && ctl->state() == GS::Flying; ++i) Frame();
  EXPECT_EQ(ctl->state(), GS::OutOfFuel);
  EXPECT_EQ(ctl->currentFuel, 0);
  EXPECT_EQ(Shown("GameOverText"), DroneController::kOutOfFuelText);
}

TEST_F(MissionScenario, TheForwardSweepCatchesAnObstacleButNotTheDronesOwnParts) {
  Play(0, 1);
  Tap();
  eng.input().PointerDown(0, kSky);
  Frame();
  eng.input().PointerUp(0, kSky);
  Frame();
  ASSERT_EQ(ctl->state(), GS::Flying);
  const engine::Transform& d = ctl->transform();
  auto wall = [&](const char* name, const char* tag, float ahead) {
    engine::GameObject* w = eng.CreateObject(name);
    w->SetTag(tag);
    w->transform().SetPositionAndRotation(d.position() + d.forward() * ahead, d.rotation());
    w->AddComponent<engine::BoxCollider>()->size = {8, 8, 0.5f};
    return w;
  };
  // A part of the player's own (the thrown booster is one) is passed through.
  wall("OwnPart", "Player", 3);
  Frames(10);
  EXPECT_EQ(ctl->state(), GS::Flying);
  // A wall just ahead, closer than one physics step could see at this speed, ends the flight.
  wall("Wall", "Untagged", 3);
  Frame();
  Frame();
  EXPECT_EQ(ctl->state(), GS::Exploded);
  EXPECT_EQ(ctl->lastLossReason, DroneController::kObstacleReason);
  // The drone vanishes where it was lost.
  ASSERT_NE(ctl->currentActiveBody.get(), nullptr);
  auto meshes = ctl->currentActiveBody->GetComponentsInChildren<engine::MeshRenderer>();
  ASSERT_FALSE(meshes.empty());
  for (auto* m : meshes) EXPECT_FALSE(m->enabled()) << m->gameObject().name();
}

TEST_F(MissionScenario, TutorialBurnOutReloadsTheScene) {
  Play(0, 0);
  const uint64_t firstController = ctl->InstanceId();
  Tap();
  eng.input().PointerDown(0, kSky);
  Frames(4 * 60 + 5);
  // A fresh controller of the reloaded scene waits on the play tab again.
  DroneController* fresh = DroneController::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->InstanceId(), firstController);
  EXPECT_EQ(fresh->state(), GS::PlayTabSelected);
  EXPECT_EQ(eng.scenes().activeSceneName(), scene);
}

TEST_F(MissionScenario, QuadcopterAndUcavReachFlight) {
  Play(2, 1);
  Tap();
  Tap();
  ASSERT_EQ(ctl->state(), GS::Boosting);
  for (int i = 0; i < 600 && ctl->state() == GS::Boosting; ++i) Frame();
  EXPECT_EQ(ctl->state(), GS::Flying);
  EXPECT_NEAR(ctl->transform().position().y - ctl->startPosition.y, 7.8f, 0.3f);

  Play(3, 1);
  Tap();
  Tap();
  ASSERT_EQ(ctl->state(), GS::Boosting);
  for (int i = 0; i < 60 * 40 && ctl->state() == GS::Boosting; ++i) Frame();
  EXPECT_EQ(ctl->state(), GS::Flying);
  EXPECT_GE(ctl->transform().position().y, ctl->startPosition.y + 15);
}

}  // namespace
