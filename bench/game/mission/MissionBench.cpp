// The mission controller's per-frame work in free flight: the Flying handler (stick, speed, bank,
// limits, flaps, speedometer, fuel) and the services after it (propeller, exhaust, engine sound,
// missile alarm, buttons, wing trails, the anti-tunnelling sweep), on the real drone model and
// the real launch site with a handful of missiles in the air.
#include <benchmark/benchmark.h>

#include "bench/game/MainSceneBench.h"
#include "game/mission/DroneController.h"

namespace {

using game::DroneController;

void BM_FlyingFrame(benchmark::State& state) {
  engine::Engine eng(bench::MainSceneOptions());
  bench::LoadMainScene(eng, "pahpad-bench-mission", 1);  // fuel, alarm and limits all in play
  DroneController* ctl = DroneController::Instance();
  if (!ctl) {
    state.SkipWithError("no mission controller in the scene");
    return;
  }
  for (int i = 0; i < 6; ++i) {
    engine::GameObject* m = eng.CreateObject("Missile");
    m->SetTag("Missile");
    m->transform().SetPosition({-40.0f + 16 * i, 20, 400});
  }

  // Flying with the finger held and dragged half right.
  ctl->currentState = DroneController::GameState::Flying;
  ctl->currentForwardSpeed = ctl->baseForwardSpeed;
  ctl->isTouching = true;
  eng.input().PointerDown(0, {300, 700});
  eng.input().EndFrame();
  eng.input().PointerMove(0, {520, 760});
  eng.time().deltaTime = 1.0f / 60.0f;
  const engine::Vec3 start = ctl->transform().position() + engine::Vec3(0, 15, 0);
  ctl->transform().SetPosition(start);

  int frame = 0;
  for (auto _ : state) {
    ctl->Update();
    if (++frame == 600) {
      frame = 0;
      bench::RestartFlight(state, *ctl, start);
    }
  }
  if (ctl->currentState != DroneController::GameState::Flying) state.SkipWithError("left Flying");
}
BENCHMARK(BM_FlyingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
