// Plays every level with every kind of drone through the autopilot, headless, over seeded runs,
// and prints how many of them it won: the measure of whether a level and a drone kind can be
// played through by a competent player.
//
// usage: winrates [--runs N] [--kinds 0,2,3] [--levels FIRST-LAST]   (level indices)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

const char* KindName(int drone) {
  switch (drone) {
    case 2:
      return "quadcopter";
    case 3:
      return "UCAV";
    default:
      return "kamikaze";
  }
}

// One mission from the play tab to its end screen; true when it was won.
bool PlayOnce(engine::Engine& eng, int drone, int level, uint64_t seed) {
  auto* save = game::SaveManager::Instance();
  save->selectedDroneID = drone;
  save->currentPlayingLevel = level;
  eng.random() = engine::Random(seed);
  eng.scenes().LoadSceneNow("MainMenu");
  eng.Step(1.0f / 60.0f);
  // A full energy pool for every run: the measure is the mission, not the wait for a refill.
  if (auto* energy = game::EnergyManager::Instance()) energy->AddEnergy(energy->maxEnergy, false);
  app::Autopilot pilot(eng, seed);
  for (int frame = 0; frame < 60 * 150; ++frame) {
    game::DroneController* ctl = game::DroneController::Instance();
    if (ctl && ctl->endGamePanel && ctl->endGamePanel->activeInHierarchy() &&
        (ctl->missionResult() == "won" || pilot.phase() == "tap" || frame > 60 * 140))
      return ctl->missionResult() == "won";
    if (ctl && ctl->missionResult() == "won") return true;
    pilot.BeforeFrame();
    eng.Step(1.0f / 60.0f);
  }
  game::DroneController* ctl = game::DroneController::Instance();
  return ctl && ctl->missionResult() == "won";
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20, first = 1, last = 11;
  std::vector<int> kinds = {0, 2, 3};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (a == "--levels" && i + 1 < argc && std::sscanf(argv[++i], "%d-%d", &first, &last) == 2) {
    } else if (a == "--kinds" && i + 1 < argc) {
      kinds.clear();
      for (const char* p = argv[++i]; *p;) {
        kinds.push_back(std::atoi(p));
        while (*p && *p != ',') ++p;
        if (*p == ',') ++p;
      }
    } else {
      std::fprintf(stderr, "usage: winrates [--runs N] [--kinds 0,2,3] [--levels FIRST-LAST]\n");
      return 2;
    }
  }

  const auto data = std::filesystem::temp_directory_path() / "pahpad-winrates";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::DataFolder::Set(data);
  engine::Engine eng(winrates::GameOptions());
  winrates::StartMainScene(eng);

  std::printf("| level |");
  for (int k : kinds) std::printf(" %s |", KindName(k));
  std::printf("\n|---|");
  for (size_t k = 0; k < kinds.size(); ++k) std::printf("---|");
  std::printf("\n");
  for (int level = first; level <= last; ++level) {
    std::printf("| %d |", level + 1);
    for (int kind : kinds) {
      int wins = 0;
      for (int seed = 1; seed <= runs; ++seed) {
        // Every run starts from the same stock: the starter grant of a fresh save, no diamonds.
        auto* save = game::SaveManager::Instance();
        save->SetInt("Inventory", "FirstTimeAmmo", 1);
        save->diamonds = 0;
        wins += PlayOnce(eng, kind, level, static_cast<uint64_t>(seed)) ? 1 : 0;
      }
      std::printf(" %d/%d |", wins, runs);
      std::fflush(stdout);
    }
    std::printf("\n");
  }
  return 0;
}
