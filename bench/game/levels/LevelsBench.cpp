// Whole missions flown by the autopilot on the real main scene, headless: the wall time of one
// mission from the scene load to the end screen, the win rate per level, and the simulation's
// cost per frame on the heaviest level (three targets and the fastest missile fire).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/InstallSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "game/GameModule.h"
#include "game/menus/MenuManager.h"
#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"

namespace {

using GS = game::DroneController::GameState;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kHeaviestLevel = 11;

// The app's headless engine on the shipped assets, with its save in a folder of its own.
class Game {
 public:
  Game() {
    std::random_device rd;
    data_ = std::filesystem::temp_directory_path() / ("pahpad-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(data_);
    engine::DataFolder::Set(data_);
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    engine::EngineOptions o;
    o.assetsDir = std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets";
    engine_ = std::make_unique<engine::Engine>(o);
    app::AppOptions opts;
    opts.headless = true;
    app::InstallSystems(*engine_, opts);
    game::RegisterGameComponents();
    game::MenuManager::hasSeenIntro = true;
    engine_->scenes().LoadSceneList();
    scene_ = "MainMenu";  // the main scene itself, not the loading screen in front of it
    engine_->scenes().LoadSceneNow(scene_);
    engine_->Step(kFrame);
  }
  ~Game() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  // Reloads the scene on that level with a fresh random sequence and a fresh player.
  void Start(int level, uint64_t seed) {
    engine_->random() = engine::Random(seed);
    game::SaveManager::Instance()->currentPlayingLevel = level;
    engine_->scenes().LoadSceneNow(scene_);
    pilot_ = std::make_unique<app::Autopilot>(*engine_, seed);
    Step();
  }
  void Step() {
    pilot_->BeforeFrame();
    engine_->Step(kFrame);
  }
  game::DroneController* Controller() const { return game::DroneController::Instance(); }
  bool Ended() const {
    const game::DroneController* c = Controller();
    return c && c->endGamePanel && c->endGamePanel->activeInHierarchy();
  }
  // Plays until the end screen; true when the mission was won.
  bool PlayToEnd(int maxFrames = 60 * 120) {
    for (int i = 0; i < maxFrames && !Ended(); ++i) Step();
    return Controller() && Controller()->missionResult() == "won";
  }

 private:
  std::filesystem::path data_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<app::Autopilot> pilot_;
  std::string scene_;
};

// One whole mission per iteration: scene load, launch, flight (reserve drones included) and the
// end screen. The counter "won" is the fraction of missions the autopilot won.
void BM_AutopilotMission(benchmark::State& state) {
  Game game;
  const int level = static_cast<int>(state.range(0));
  uint64_t seed = 1;
  int64_t wins = 0, missions = 0;
  for (auto _ : state) {
    game.Start(level, seed++);
    wins += game.PlayToEnd() ? 1 : 0;
    ++missions;
  }
  state.counters["won"] = static_cast<double>(wins) / static_cast<double>(missions);
}
BENCHMARK(BM_AutopilotMission)->DenseRange(0, kHeaviestLevel)->Iterations(20)->Unit(benchmark::kMillisecond);

// One frame of the heaviest level while the drone flies under the autopilot's hand (missiles
// spawning and homing, targets, camera, HUD); the rest of the mission is not timed.
void BM_HeaviestLevelFlightFrame(benchmark::State& state) {
  Game game;
  uint64_t seed = 100;
  auto startFlight = [&] {
    game.Start(kHeaviestLevel, seed++);
    for (int i = 0; i < 60 * 20 && !(game.Controller() && game.Controller()->currentState == GS::Flying); ++i)
      game.Step();
  };
  startFlight();
  for (auto _ : state) {
    game.Step();
    if (game.Controller()->currentState != GS::Flying) {
      state.PauseTiming();
      startFlight();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_HeaviestLevelFlightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
