#pragma once
// A small launch site built in the test: a save manager on a temporary data folder, a drone
// controller with start points, a sled and a catalogue of drone templates written into the test's
// asset folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "game/GameModule.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"
#include "game/mission/drones/DroneBody.h"
#include "game/save/SaveManager.h"
#include "game/text/PersianTextEngine.h"
#include "support/TestEngine.h"

namespace missiontest {

using game::DroneController;
using GS = DroneController::GameState;

inline constexpr const char* kKamikazeTemplate = R"(name: Kamikaze
components:
  - type: DroneBody
    propeller: Propeller
    jetBooster: Booster
    leftFlapMount: LeftFlapMount
    rightFlapMount: RightFlapMount
    bodyMount: BodyMount
children:
  - name: Propeller
  - name: Booster
  - name: BodyMount
  - name: LeftFlapMount
  - name: RightFlapMount
  - name: ShieldSphere
)";

inline constexpr const char* kQuadTemplate = R"(name: Quad
components:
  - type: DroneBody
    isQuadcopter: true
    quadPropellers: [R1, R2, R3, R4]
    quadPropellerBlurQuads: [R1/Blur, R2/Blur]
children:
  - name: R1
    children: [{name: Blur}]
  - name: R2
    children: [{name: Blur}]
  - name: R3
  - name: R4
  - name: Wing_L_flap_l
  - name: Wing_R_FLAP_R
)";

inline constexpr const char* kUcavTemplate = R"(name: Ucav
components:
  - type: DroneBody
    isUCAV: true
)";

class MissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameComponents();
    engine::DataFolder::Set(data_.path());
    eng.assets().Write("Resources/Drones/Kamikaze.yaml", kKamikazeTemplate);
    eng.assets().Write("Resources/Drones/Quad.yaml", kQuadTemplate);
    eng.assets().Write("Resources/Drones/Ucav.yaml", kUcavTemplate);
  }

  // The save manager, playing the given level index (0 is the tutorial).
  game::SaveManager* MakeSave(int level) {
    engine::GameObject* go = eng->CreateObject("Save");
    auto* save = go->AddComponent<game::SaveManager>();
    save->savePassword = "test-secret";
    save->currentPlayingLevel = level;
    return save;
  }

  // A controller on a site with a kamikaze start point at (0, 2, 0) and a runway start at
  // (0, 0.5, -40); the drone given is selected. Frames are not stepped.
  DroneController* MakeSite(int selectedDrone, int level, bool withSave = true) {
    if (withSave) {
      save = MakeSave(level);
      save->selectedDroneID = selectedDrone;
    }
    kamikazeStart = eng->CreateObject("KamikazeStart");
    kamikazeStart->transform().SetPosition({0, 2, 0});
    runwayStart = eng->CreateObject("RunwayStart");
    runwayStart->transform().SetPosition({0, 0.5f, -40});
    launcher = eng->CreateObject("Launcher");
    sled = eng->CreateObject("Sled", &launcher->transform());
    sled->transform().SetLocalPosition({0, 1, 0});
    sled->transform().SetLocalEulerAngles({-12.818f, 0, 0});

    engine::GameObject* go = eng->CreateObject("Drone");
    go->SetTag("Player");
    controller = go->AddComponent<DroneController>();
    controller->kamikazeStartPoint = kamikazeStart;
    controller->ucavRunwayStartPoint = runwayStart;
    controller->kamikazeLauncherObj = launcher;
    controller->launcherSled = sled;
    controller->allDrones = {Record(0, "Kamikaze", 30), Record(1, "Kamikaze", 32), Record(2, "Quad", 25),
                             Record(3, "Ucav", 30)};
    return controller;
  }

  static game::DroneData Record(int id, const char* prefab, float speed) {
    game::DroneData d;
    d.droneID = id;
    d.prefabName = prefab;
    d.baseSpeed = speed;
    return d;
  }

  void Frame(float dt = 1.0f / 60.0f) { eng.Frames(1, dt); }
  void Frames(int n, float dt = 1.0f / 60.0f) { eng.Frames(n, dt); }
  void Press(engine::Vec2 p = {540, 600}) { eng->input().PointerDown(0, p); }
  void Move(engine::Vec2 p) { eng->input().PointerMove(0, p); }
  void Release(engine::Vec2 p = {540, 600}) { eng->input().PointerUp(0, p); }
  // A tap: down in one frame, up in the next.
  void Tap() {
    Press();
    Frame();
    Release();
    Frame();
  }

  // From scene start to the launch preparation of the selected drone.
  void ToLaunchPrep() {
    Frame();  // Start
    controller->SetPlayTabActive(true);
    Tap();
    ASSERT_EQ(controller->state(), GS::LaunchPrep);
  }

  test::TempDir data_;
  test::TestEngine eng;
  game::SaveManager* save = nullptr;
  DroneController* controller = nullptr;
  engine::GameObject* kamikazeStart = nullptr;
  engine::GameObject* runwayStart = nullptr;
  engine::GameObject* launcher = nullptr;
  engine::GameObject* sled = nullptr;
};

}  // namespace missiontest
