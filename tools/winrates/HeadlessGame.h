#pragma once
// The game as the headless app runs it, in the main scene at once (no loading screen), for the
// tools that play seeded missions through the autopilot.
#include <filesystem>

#include "app/CommandLine.h"
#include "app/InstallSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/GameModule.h"

namespace winrates {

inline engine::EngineOptions GameOptions() {
  engine::EngineOptions o;
  o.assetsDir = std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets";
  return o;
}

// Installs the app's systems and the game's components into eng and runs the main scene's first
// frame.
inline void StartMainScene(engine::Engine& eng) {
  app::AppOptions opts;
  opts.headless = true;
  app::InstallSystems(eng, opts);
  game::RegisterGameComponents();
  eng.scenes().LoadSceneList();
  eng.scenes().LoadSceneNow("MainMenu");
  eng.Step(1.0f / 60.0f);
}

}  // namespace winrates
