// The mission controller's per-frame work in free flight: the Flying handler (stick, speed, bank,
// limits, flaps, speedometer, fuel) and the services after it (propeller, exhaust, engine sound,
// missile alarm, buttons, wing trails, the anti-tunnelling sweep), on the real drone model and
// the real launch site with a handful of missiles in the air. Run with the rewind recording on
// (1500 frames kept, as shipped) and off (0), and counting the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/game/MainSceneBench.h"
#include "game/mission/DroneController.h"
#include "game/world/MissileBehavior.h"

namespace {
std::atomic<size_t> gAllocations{0};
}  // namespace

// Every allocation of this program is counted, so that a benchmark can report its own per frame.
void* operator new(size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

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
  ctl->Rewind().SetMaxRewindFrames(static_cast<int32_t>(state.range(0)));
  ctl->tutorialMissThreshold = 1e6f;  // flying on past the target measures flight, not a rewind
  for (int i = 0; i < 6; ++i) {
    engine::GameObject* m = eng.CreateObject("Missile");
    m->SetTag("Missile");
    m->transform().SetPosition({-40.0f + 16 * i, 20, 400});
    // A defence missile, so the defence lists it among the live ones the warnings read.
    m->AddComponent<game::MissileBehavior>();
  }

  // Flying with the finger held and dragged half right.
  ctl->flow().ChangeTo(DroneController::GameState::Flying);
  ctl->currentForwardSpeed = ctl->baseForwardSpeed;
  ctl->isTouching = true;
  eng.input().PointerDown(0, {300, 700});
  eng.input().EndFrame();
  eng.input().PointerMove(0, {520, 760});
  eng.time().deltaTime = 1.0f / 60.0f;
  const engine::Vec3 start = ctl->transform().position() + engine::Vec3(0, 15, 0);
  ctl->transform().SetPosition(start);

  // Fill the recording first: a full ring is the steady state of a long flight.
  for (int i = 0; i < 1600; ++i) ctl->Rewind().RecordRewindData();
  ctl->transform().SetPosition(start);

  int frame = 0;
  size_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const size_t before = gAllocations.load(std::memory_order_relaxed);
    ctl->Update();
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    ++frames;
    if (++frame == 600) {
      frame = 0;
      bench::RestartFlight(state, *ctl, start);
    }
  }
  if (ctl->state() != DroneController::GameState::Flying) state.SkipWithError("left Flying");
  if (ctl->Rewind().IsRewinding()) state.SkipWithError("a rewind started");
  state.counters["allocs/frame"] =
      frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
  state.counters["rewindFrames"] = ctl->Rewind().RecordedFrames();
}
BENCHMARK(BM_FlyingFrame)->ArgName("maxRewindFrames")->Arg(1500)->Arg(0)->Unit(benchmark::kMicrosecond);

// The recording alone, on a full ring: its share of the Flying frame, and its allocations.
void BM_RecordRewindData(benchmark::State& state) {
  engine::Engine eng(bench::MainSceneOptions());
  bench::LoadMainScene(eng, "pahpad-bench-mission", 1);
  DroneController* ctl = DroneController::Instance();
  if (!ctl) {
    state.SkipWithError("no mission controller in the scene");
    return;
  }
  for (int i = 0; i < 1600; ++i) ctl->Rewind().RecordRewindData();
  const size_t before = gAllocations.load(std::memory_order_relaxed);
  int64_t calls = 0;
  for (auto _ : state) {
    ctl->Rewind().RecordRewindData();
    ++calls;
  }
  const size_t allocations = gAllocations.load(std::memory_order_relaxed) - before;
  state.counters["allocs/call"] = calls ? static_cast<double>(allocations) / static_cast<double>(calls) : 0;
}
BENCHMARK(BM_RecordRewindData)->Unit(benchmark::kNanosecond);

}  // namespace
