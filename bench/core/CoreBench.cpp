// The runtime core's hot paths: per-frame dispatch, routine resumption, template instantiation,
// pointer bookkeeping.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// The cheapest useful Update, one multiply and one add, so that the dispatch around it dominates
// the measurement.
class Spin : public Component {
 public:
  float angle = 0;
  float speed = 90;
  void Update() override { angle += speed * time().deltaTime; }
  static void Reflect(TypeBuilder<Spin>& t) { t.Field("angle", &Spin::angle).Field("speed", &Spin::speed); }
};

class Waiter : public Component {
 public:
  int resumes = 0;
  // Never finishes: each resumption counts once and suspends again until the next frame.
  Routine EveryFrame() {
    for (;;) {
      ++resumes;
      co_await NextFrame();
    }
  }
  // At 1/60 s a step this wait would take 60 billion steps, so the routine stays suspended for the
  // whole benchmark.
  Routine Idle() { co_await Seconds(1e9); }
};

// Names an assets folder under the temp directory; only the template benchmark writes anything
// into it.
EngineOptions Headless() {
  EngineOptions o;
  o.assetsDir = std::filesystem::temp_directory_path() / "pahpad-bench-assets";
  return o;
}

void BM_DispatchUpdate10k(benchmark::State& state) {
  Engine e(Headless());
  e.time().fixedDeltaTime = 0;
  for (int i = 0; i < 10000; ++i) e.CreateObject("spinner")->AddComponent<Spin>();
  // One step outside the timed loop keeps the objects' first-frame work out of the result.
  e.Step(1.0f / 60);
  for (auto _ : state) e.Step(1.0f / 60);
  // Counts one item per object and step, so the reported rate is in Update calls.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DispatchUpdate10k)->Unit(benchmark::kMillisecond);

void BM_RoutineResume(benchmark::State& state) {
  // The argument is the number of waiting routines, 1000 or 10000; comparing the two shows how the
  // cost grows with the count.
  const int n = static_cast<int>(state.range(0));
  Engine e(Headless());
  e.time().fixedDeltaTime = 0;
  for (int i = 0; i < n; ++i) {
    auto* w = e.CreateObject("waiter")->AddComponent<Waiter>();
    w->StartRoutine(w->EveryFrame());
  }
  e.Step(1.0f / 60);
  for (auto _ : state) e.Step(1.0f / 60);
  // Items: resumptions; the per-item time is what one resume costs, frame overhead included.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The counterpart of BM_RoutineResume: nothing resumes here, so the time is what sleeping routines
// cost a frame.
void BM_IdleRoutines10k(benchmark::State& state) {
  Engine e(Headless());
  e.time().fixedDeltaTime = 0;
  for (int i = 0; i < 10000; ++i) {
    auto* w = e.CreateObject("idle")->AddComponent<Waiter>();
    w->StartRoutine(w->Idle());
  }
  e.Step(1.0f / 60);
  for (auto _ : state) e.Step(1.0f / 60);
}
BENCHMARK(BM_IdleRoutines10k)->Unit(benchmark::kMillisecond);

// A 200-object template: a root, 11 branches of 17 leaves and a tail, a component on nearly every object.
void WriteTemplate(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "Resources/Bench");
  std::ofstream f(root / "Resources/Bench/Big.yaml");
  f << "name: Big\ncomponents:\n  - type: Spin\n    speed: 5\nchildren:\n";
  // The count is 1 root + 11 x (1 branch + 17 leaves) + 1 tail = 200 objects, and only the tail
  // has no component.
  for (int b = 0; b < 11; ++b) {
    f << "  - name: Branch" << b << "\n    components:\n      - type: Spin\n    children:\n";
    for (int c = 0; c < 17; ++c)
      f << "      - name: Leaf" << c
        << "\n        components:\n          - type: Spin\n            speed: " << c << "\n";
  }
  f << "  - name: Tail\n";
}

void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
  // The name must match the "type: Spin" entries in the template, and it is registered before the
  // template is loaded.
  RegisterComponent<Spin>("Spin");
  EngineOptions o = Headless();
  WriteTemplate(o.assetsDir);
  Engine e(o);
  GameObject* proto = e.assets().LoadTemplate("Bench/Big");
  if (!proto) {
    state.SkipWithError("template did not load");
    return;
  }
  // Reported with the timing so that a change in the template's size shows up beside it.
  state.counters["objects"] = static_cast<double>(proto->scene().objectCount());
  for (auto _ : state) {
    GameObject* copy = e.Instantiate(*proto, Vec3(0), Identity());
    benchmark::DoNotOptimize(copy);
    // Clean-up is left out of the timing. Each copy is destroyed before the next is made, so that
    // copies do not pile up over the iterations, and the step of zero seconds runs a frame without
    // advancing time.
    state.PauseTiming();
    e.Destroy(copy);
    e.Step(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMillisecond);

// An input script that puts 40,000 fingers down and never lifts them, then moves them all for 60
// frames: a real screen tracks a handful of touches, and so must the bookkeeping.
void BM_FortyThousandStuckFingersSixtyFrames(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh Input for each iteration, so the 40,000 presses are timed too, along with 60 x
    // 40,000 = 2.4 million moves.
    Input in;
    for (int finger = 0; finger < 40000; ++finger) in.PointerDown(finger, {1, 1});
    // Closes the frame of the presses, so the moves start in a frame of their own.
    in.EndFrame();
    for (int frame = 0; frame < 60; ++frame) {
      for (int finger = 0; finger < 40000; ++finger) in.PointerMove(finger, {2, 2});
      in.EndFrame();
    }
    benchmark::DoNotOptimize(in.touchCount());
  }
}
BENCHMARK(BM_FortyThousandStuckFingersSixtyFrames)->Unit(benchmark::kMillisecond);

}  // namespace
