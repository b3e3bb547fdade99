#pragma once
// The real main scene, headless, with every subsystem installed as the app runs it; frames at a
// fixed 1/60 s and touches scripted through the input model.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/InstallSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "game/GameModule.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"
#include "game/progression/EnergyManager.h"
#include "game/save/SaveManager.h"
#include "game/tutorial/TutorialManager.h"
#include "support/TestEngine.h"

namespace scenario {

using game::DroneController;
using GS = DroneController::GameState;

class ScenarioTest : public ::testing::Test {
 protected:
  explicit ScenarioTest(uint64_t seed = 7) : eng(Options(seed)) {}
  static engine::EngineOptions Options(uint64_t seed) {
    engine::EngineOptions o;
    o.assetsDir = std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets";
    o.seed = seed;
    return o;
  }
  void SetUp() override {
    engine::DataFolder::Set(data.path());
    app::AppOptions opts;
    opts.headless = true;
    app::InstallSystems(eng, opts);
    game::RegisterGameComponents();
    eng.scenes().LoadSceneList();
    // The main scene itself: the loading screen in front of it is not what these tests play.
    scene = "MainMenu";
    eng.scenes().LoadSceneNow(scene);
    Frame();
  }
  // Reloads the main scene flying the given drone on the given level index.
  void Play(int drone, int level) {
    auto* save = game::SaveManager::Instance();
    ASSERT_NE(save, nullptr);
    save->selectedDroneID = drone;
    save->currentPlayingLevel = level;
    eng.scenes().LoadSceneNow(scene);
    Frame();
    ctl = DroneController::Instance();
    ASSERT_NE(ctl, nullptr);
    // The menu's opening (once per run) holds taps back until it is over.
    for (int i = 0; i < 600 && game::MissionBridge::IsCinematicIntroActive(); ++i) Frame();
  }
  // The first level's own traits (no missiles, no fuel used, a loss reloads it) without its guide,
  // whose prompts freeze the game until the player makes their gestures.
  void PlayWithoutTutorial(int drone) {
    Play(drone, 0);
    if (game::TutorialManager* t = game::TutorialManager::Instance()) {
      t->SetButtonsLockState(false);
      eng.Destroy(&t->gameObject());
    }
    Frame();
  }
  // For tests that launch more missions than the energy pool holds: the clock moves on to the next
  // unit, as a player would wait for it.
  void WaitForEnergy() {
    game::EnergyManager* energy = game::EnergyManager::Instance();
    if (!energy || energy->currentEnergy > 0) return;
    engine::Clock& clock = engine::Clock::Of(eng);
    clock.Advance(energy->nextEnergyTime - clock.Now());
    Frame();
  }
  void Frame() { eng.Step(1.0f / 60.0f); }
  // Lets the autopilot play until the predicate holds or the frames run out; false on time-out.
  template <class P>
  bool AutopilotUntil(app::Autopilot& pilot, P done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      pilot.BeforeFrame();
      Frame();
      ctl = DroneController::Instance();
    }
    return done();
  }
  bool EndScreenShown() { return ctl && ctl->endGamePanel && ctl->endGamePanel->activeInHierarchy(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  // A finger on the open sky above the launch site (clear of every HUD control).
  static constexpr engine::Vec2 kSky{540, 1150};
  void Tap() {
    eng.input().PointerDown(0, kSky);
    Frame();
    eng.input().PointerUp(0, kSky);
    Frame();
  }
  // A tap on a UI control where the player sees it; fails the test when it is not on screen.
  void TapControl(const engine::Component* control) {
    engine::Vec2 at;
    ASSERT_TRUE(app::Autopilot::ScreenCentre(control, at))
        << (control ? control->gameObject().name() : std::string("<none>")) << " is not on screen";
    eng.input().PointerDown(0, at);
    Frame();
    eng.input().PointerUp(0, at);
    Frame();
  }
  // From the play tab to free flight: a tap, then the booster held for a second.
  void LaunchKamikaze() {
    Tap();
    ASSERT_EQ(ctl->currentState, GS::LaunchPrep);
    eng.input().PointerDown(0, kSky);
    Frames(60);
    eng.input().PointerUp(0, kSky);
    Frame();
    ASSERT_EQ(ctl->currentState, GS::Flying);
  }

  test::TempDir data;
  engine::Engine eng;
  std::string scene;
  DroneController* ctl = nullptr;
};

}  // namespace scenario
