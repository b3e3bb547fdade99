#pragma once
// Set-ups shared by the game's benchmarks: a headless engine with every subsystem installed as the
// app runs it, the real main scene ("MainMenu", not the loading screen in front of it) on a chosen
// level index, and a free flight that a benchmark loop keeps going.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/InstallSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "game/GameModule.h"
#include "game/menus/MenuManager.h"
#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"

namespace bench {

inline engine::EngineOptions MainSceneOptions() {
  engine::EngineOptions o;
  o.assetsDir = std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets";
  return o;
}

// Every subsystem installed headless, the data folder a fresh one under the temp dir.
inline void InstallHeadless(engine::Engine& eng, const std::string& dataName) {
  const auto data = std::filesystem::temp_directory_path() / dataName;
  std::filesystem::create_directories(data);
  engine::DataFolder::Set(data);
  app::AppOptions opts;
  opts.headless = true;
  app::InstallSystems(eng, opts);
  game::RegisterGameComponents();
}

// Loads the main scene twice: once for the save manager to exist, then on levelIndex.
inline void LoadMainScene(engine::Engine& eng, const std::string& dataName, int levelIndex) {
  InstallHeadless(eng, dataName);
  // Past the menu's once-per-run opening, which holds the mission back.
  eng.run().Get<game::MenuRunState>().hasSeenIntro = true;
  eng.scenes().LoadSceneList();
  const std::string scene = "MainMenu";
  eng.scenes().LoadSceneNow(scene);
  eng.Step(1.0f / 60.0f);
  if (game::SaveManager* save = game::SaveManager::Instance()) save->currentPlayingLevel = levelIndex;
  eng.scenes().LoadSceneNow(scene);
  eng.Step(1.0f / 60.0f);
}

// Keeps a benchmarked flight going, outside the timing: back to start with a full tank, flying.
inline void RestartFlight(benchmark::State& state, game::DroneController& ctl, engine::Vec3 start) {
  state.PauseTiming();
  ctl.transform().SetPosition(start);
  ctl.currentFuel = ctl.maxFuelTime;
  ctl.flow().ChangeTo(game::DroneController::GameState::Flying);
  state.ResumeTiming();
}

}  // namespace bench
