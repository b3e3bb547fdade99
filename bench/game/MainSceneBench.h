#pragma once
// The real main scene, headless, as the app runs it, for benchmarks of whole-scene work: the
// engine with every subsystem installed and "MainMenu" (not the loading screen in front of it)
// loaded on a chosen level index.
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/InstallSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "game/GameModule.h"
#include "game/menus/MenuManager.h"
#include "game/save/SaveManager.h"

namespace bench {

inline engine::EngineOptions MainSceneOptions() {
  engine::EngineOptions o;
  o.assetsDir = std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets";
  return o;
}

// Loads the main scene twice: once for the save manager to exist, then on levelIndex.
inline void LoadMainScene(engine::Engine& eng, const std::string& dataName, int levelIndex) {
  const auto data = std::filesystem::temp_directory_path() / dataName;
  std::filesystem::create_directories(data);
  engine::DataFolder::Set(data);
  app::AppOptions opts;
  opts.headless = true;
  app::InstallSystems(eng, opts);
  game::RegisterGameComponents();
  // Past the menu's once-per-run opening, which holds the mission back.
  game::MenuManager::hasSeenIntro = true;
  eng.scenes().LoadSceneList();
  const std::string scene = "MainMenu";
  eng.scenes().LoadSceneNow(scene);
  eng.Step(1.0f / 60.0f);
  if (game::SaveManager* save = game::SaveManager::Instance()) save->currentPlayingLevel = levelIndex;
  eng.scenes().LoadSceneNow(scene);
  eng.Step(1.0f / 60.0f);
}

}  // namespace bench
