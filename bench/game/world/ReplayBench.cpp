// What the CCTV replay's recording costs while a mission is flown: one recorded physics step on
// its own (the queue full, so each step pushes one frame and drops the oldest), and whole frames
// of the real main scene in free flight with the recorder on and off.
#include <benchmark/benchmark.h>

#include "bench/game/MainSceneBench.h"
#include "game/mission/DroneController.h"
#include "game/world/ReplaySystem.h"

namespace {

using game::DroneController;
using game::ReplaySystem;

void BM_ReplayRecordStep(benchmark::State& state) {
  engine::Engine eng;
  engine::GameObject* drone = eng.CreateObject("Drone");
  engine::GameObject* go = eng.CreateObject("Replay");
  go->SetActive(false);
  auto* replay = go->AddComponent<ReplaySystem>();
  replay->droneTarget = drone;
  go->SetActive(true);
  for (int i = 0; i < 60; ++i) replay->FixedUpdate();
  float z = 0;
  for (auto _ : state) {
    drone->transform().SetPosition({0, 20, z += 0.5f});
    replay->FixedUpdate();
    benchmark::DoNotOptimize(replay->frames.size());
  }
  if (replay->frames.size() != 50) state.SkipWithError("queue not at its length");
}
BENCHMARK(BM_ReplayRecordStep)->Unit(benchmark::kNanosecond);

// Whole frames of the main scene in flight; argument 1 records, 0 does not.
void BM_FlyingFrame(benchmark::State& state) {
  engine::Engine eng(bench::MainSceneOptions());
  bench::LoadMainScene(eng, "pahpad-bench-replay", 0);  // no missiles: the flight alone
  DroneController* ctl = DroneController::Instance();
  ReplaySystem* replay = ReplaySystem::Instance();
  if (!ctl || !replay) {
    state.SkipWithError("no controller or replay in the scene");
    return;
  }
  replay->isRecording = state.range(0) != 0;

  ctl->flow().ChangeTo(DroneController::GameState::Flying);
  ctl->currentForwardSpeed = ctl->baseForwardSpeed;
  const engine::Vec3 start = ctl->transform().position() + engine::Vec3(0, 15, 0);
  ctl->transform().SetPosition(start);
  // A second of flight first: the recorder's queue is at its full length when timing starts.
  for (int i = 0; i < 60; ++i) eng.Step(1.0f / 60.0f);
  int frame = 0;
  for (auto _ : state) {
    eng.Step(1.0f / 60.0f);
    // Well short of the target.
    if (++frame == 120) {
      frame = 0;
      bench::RestartFlight(state, *ctl, start);
    }
  }
  if (ctl->state() != DroneController::GameState::Flying) state.SkipWithError("left Flying");
  if (replay->isRecording && replay->frames.size() != 50) state.SkipWithError("not recording");
}
BENCHMARK(BM_FlyingFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
