// Plays one mission through the autopilot, headless, on a fresh save, and prints its outcome:
// the level index, the seed, "won", "lost" or "none" (no end within 150 s), the coins the
// mission earned and the frame on which it ended. The same level and seed must always print
// the same line; outcome_table.sh collects these lines for every level and a range of seeds.
//
// usage: outcome --level N --seed S [--data-dir DIR]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/InstallSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "game/GameModule.h"
#include "game/mission/DroneController.h"
#include "game/progression/EnergyManager.h"
#include "game/save/SaveManager.h"
#include "tools/winrates/HeadlessGame.h"

namespace {

// The engine lives inside this call, so its save is written before the data folder goes.
void PlayAndPrint(int level, long seed) {
  engine::Engine eng(winrates::GameOptions());
  winrates::StartMainScene(eng);

  auto* save = game::SaveManager::Instance();
  save->currentPlayingLevel = level;
  eng.random() = engine::Random(static_cast<uint64_t>(seed));
  eng.scenes().LoadSceneNow("MainMenu");
  eng.Step(1.0f / 60.0f);
  if (auto* energy = game::EnergyManager::Instance()) energy->AddEnergy(energy->maxEnergy, false);
  app::Autopilot pilot(eng, static_cast<uint64_t>(seed));
  std::string result = "none";
  int coins = 0, endFrame = -1;
  for (int frame = 0; frame < 60 * 150; ++frame) {
    game::DroneController* ctl = game::DroneController::Instance();
    if (ctl && !ctl->missionResult().empty()) {
      result = ctl->missionResult();
      coins = ctl->currentMatchEarnedCoins;
      endFrame = frame;
      break;
    }
    pilot.BeforeFrame();
    eng.Step(1.0f / 60.0f);
  }
  std::printf("%d %ld %s %d %d %d\n", level, seed, result.c_str(), coins, endFrame, save->coins);
}

}  // namespace

int main(int argc, char** argv) {
  int level = 0;
  long seed = 1;
  std::filesystem::path data;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--level") {
      level = std::atoi(argv[i + 1]);
    } else if (a == "--seed") {
      seed = std::atol(argv[i + 1]);
    } else if (a == "--data-dir") {
      data = argv[i + 1];
    } else {
      std::fprintf(stderr, "usage: outcome --level N --seed S [--data-dir DIR]\n");
      return 2;
    }
  }
  if (data.empty())
    data = std::filesystem::temp_directory_path() /
           ("pahpad-outcome-" + std::to_string(level) + "-" + std::to_string(seed));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::DataFolder::Set(data);
  PlayAndPrint(level, seed);
  std::filesystem::remove_all(data);
  return 0;
}
