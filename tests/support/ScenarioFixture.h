#pragma once
// The real main scene, headless, with every subsystem installed as the app runs it; frames at a
// fixed 1/60 s and touches scripted through the input model.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/InstallSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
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
    ASSERT_EQ(ctl->state(), GS::LaunchPrep);
    eng.input().PointerDown(0, kSky);
    Frames(60);
    eng.input().PointerUp(0, kSky);
    Frame();
    ASSERT_EQ(ctl->state(), GS::Flying);
  }

  // The first level's guided flow played on from where it stands until `step` is under way with
  // its prompt typed, each prompt on the way answered with its gesture where its finger shows it
  // (a tap, a second's hold, drags of 80 pixels along the prompt's axis). `everyFrame` runs after
  // each frame. False when the step is not reached within a minute.
  bool GuideTutorialTo(int step, const std::function<void()>& everyFrame = {}) {
    game::TutorialManager* t = game::TutorialManager::Instance();
    if (!t) return false;
    engine::Input& in = eng.input();
    int frames = 0;
    const auto frame = [&] {
      Frame();
      ++frames;
      if (everyFrame) everyFrame();
    };
    while (frames < 60 * 60) {
      const int now = t->currentStep();
      if (now == step && !t->isTyping()) return true;
      if (t->isTyping() || !t->isFingerShown() || (now != 3 && now != 7 && now != 14 && now != 22)) {
        frame();
        continue;
      }
      const engine::Vec2 at = now == 3 || now == 7 ? t->AnchorA() : t->AnchorB();
      in.PointerDown(0, at);
      if (now == 3) {
        frame();
      } else if (now == 7) {
        for (int f = 0; f < 60; ++f) frame();
      } else {
        const engine::Vec2 axis = now == 14 ? engine::Vec2(1, 0) : engine::Vec2(0, 1);
        for (int f = 1; f <= 10; ++f) {
          frame();
          in.PointerMove(0, at + axis * (8.0f * static_cast<float>(f)));
        }
        frame();
      }
      in.PointerUp(0, in.mousePosition());
      frame();
    }
    return t->currentStep() == step && !t->isTyping();
  }

  test::TempDir data;
  engine::Engine eng;
  std::string scene;
  DroneController* ctl = nullptr;
};

}  // namespace scenario
