// The missile defence's cost per frame at level number 19: a launch every 0.85 s drawn from every
// missile kind, each missile probing ahead, homing and testing whether it has been passed. Measured
// in steady state (the pool has grown to the number of missiles alive at once) on a small world:
// ground, a few buildings, a drone flying straight on.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/game/MainSceneBench.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"
#include "game/world/DefenseManager.h"
#include "game/world/MissileBehavior.h"
#include "game/world/MissileSpawner.h"

namespace {

using game::DroneController;

constexpr float kDt = 1.0f / 60.0f;

struct DefenseWorld {
  explicit DefenseWorld(engine::Engine& eng) : eng(eng) {
    bench::InstallHeadless(eng, "pahpad-bench-defense");

    auto* save = eng.CreateObject("Save")->AddComponent<game::SaveManager>();
    save->currentPlayingLevel = 18;  // level number 19
    engine::GameObject* ground = eng.CreateObject("Ground");
    ground->SetTag("Ground");
    ground->AddComponent<engine::BoxCollider>()->size = {2000, 1, 20000};
    ground->transform().SetPosition({0, -0.5f, 0});
    for (int i = 0; i < 20; ++i) {
      engine::GameObject* b = eng.CreateObject("Building");
      b->transform().SetPosition({-60.0f + 12 * (i % 10), 6, 150.0f + 400 * (i / 10)});
      b->AddComponent<engine::BoxCollider>()->size = {8, 12, 8};
    }
    drone = eng.CreateObject("Drone");
    drone->SetTag("Player");
    drone->transform().SetPosition({0, 20, 0});
    controller = drone->AddComponent<DroneController>();
    controller->SetEnabled(false);  // only the defence runs; the drone is moved by the benchmark
    controller->flow().ChangeTo(DroneController::GameState::Flying);
    eng.CreateObject("Defense")->AddComponent<game::DefenseManager>();
    spawner = eng.CreateObject("Spawner")->AddComponent<game::MissileSpawner>();
    spawner->playerDrone = drone;
    for (const char* path : {"Missiles/Sam", "Missiles/Interceptor", "Missiles/Hypersonic"}) {
      engine::TemplateRef ref;
      ref.path = path;
      ref.assets = &eng.assets();
      spawner->missilePrefabs.push_back(ref);
    }
  }
  // The drone flies straight on at cruise speed and wraps back before the world ends.
  void MoveDrone() {
    engine::Vec3 p = drone->transform().position() + engine::Vec3(0, 0, 30 * kDt);
    if (p.z > 15000) p.z = 0;
    drone->transform().SetPosition(p);
  }

  engine::Engine& eng;
  engine::GameObject* drone = nullptr;
  DroneController* controller = nullptr;
  game::MissileSpawner* spawner = nullptr;
};

engine::EngineOptions Options() {
  engine::EngineOptions o;
  o.assetsDir = std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets";
  return o;
}

// Runs every live missile of the pool once; returns how many flew.
int UpdateLiveMissiles(const std::vector<game::MissileBehavior*>& missiles) {
  int alive = 0;
  for (game::MissileBehavior* m : missiles)
    if (m->gameObject().activeInHierarchy()) {
      m->Update();
      ++alive;
    }
  return alive;
}

void ReportMissiles(benchmark::State& state, int alive, const std::vector<game::MissileBehavior*>& missiles) {
  state.counters["missilesAlive"] = alive;
  state.counters["missilesPooled"] = static_cast<double>(missiles.size());
}

// The defence's own work: the spawner and every live missile, once per frame.
void BM_DefenseFrameLevel19(benchmark::State& state) {
  engine::Engine eng(Options());
  DefenseWorld w(eng);
  for (int i = 0; i < 60 * 20; ++i) {
    w.MoveDrone();
    eng.Step(kDt);
  }
  const std::vector<game::MissileBehavior*> missiles = eng.FindObjectsOfType<game::MissileBehavior>(true);
  engine::Time& t = eng.time();
  int alive = 0;
  for (auto _ : state) {
    t.deltaTime = kDt;
    t.time += kDt;
    w.MoveDrone();
    w.spawner->Update();
    alive = UpdateLiveMissiles(missiles);
  }
  ReportMissiles(state, alive, missiles);
}
BENCHMARK(BM_DefenseFrameLevel19)->Unit(benchmark::kMicrosecond);

// The worst case: missiles home on a decoy 500 behind the drone, so none is ever passed and each
// one flies its whole 12 s (about 14 alive at once).
void BM_DefenseFrameLevel19AllMissilesLive(benchmark::State& state) {
  engine::Engine eng(Options());
  DefenseWorld w(eng);
  engine::GameObject* decoy = eng.CreateObject("Decoy");
  int launched = 0;
  auto frame = [&] {
    w.MoveDrone();
    decoy->transform().SetPosition(w.drone->transform().position() - engine::Vec3(0, 0, 500));
  };
  auto retarget = [&] {
    const int now = game::DefenseManager::Instance()->missilesLaunched;
    if (now == launched) return;
    launched = now;
    for (engine::GameObject* m : eng.FindGameObjectsWithTag("Missile"))
      m->GetComponent<game::MissileBehavior>()->target = decoy;
  };
  for (int i = 0; i < 60 * 20; ++i) {
    frame();
    eng.Step(kDt);
    retarget();
  }
  const std::vector<game::MissileBehavior*> missiles = eng.FindObjectsOfType<game::MissileBehavior>(true);
  engine::Time& t = eng.time();
  int alive = 0;
  for (auto _ : state) {
    t.deltaTime = kDt;
    t.time += kDt;
    frame();
    w.spawner->Update();
    retarget();
    alive = UpdateLiveMissiles(missiles);
  }
  ReportMissiles(state, alive, missiles);
}
BENCHMARK(BM_DefenseFrameLevel19AllMissilesLive)->Unit(benchmark::kMicrosecond);

// The whole frame of that world (physics step, missile trails, destructions), for comparison.
void BM_DefenseWorldStepLevel19(benchmark::State& state) {
  engine::Engine eng(Options());
  DefenseWorld w(eng);
  for (int i = 0; i < 60 * 20; ++i) {
    w.MoveDrone();
    eng.Step(kDt);
  }
  for (auto _ : state) {
    w.MoveDrone();
    eng.Step(kDt);
  }
  state.counters["missilesAlive"] = game::DefenseManager::Instance()->CountActiveMissiles();
}
BENCHMARK(BM_DefenseWorldStepLevel19)->Unit(benchmark::kMicrosecond);

}  // namespace
