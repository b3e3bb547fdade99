// The frames that hand the loading screen over to the main scene: the one that builds "MainMenu"
// from what the background load read ahead (Arg 0), and the one after it, when the new objects
// start (Arg 1). Each is a single long frame the player sees as a stall.
#include <memory>

#include "bench/game/MainSceneBench.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_MainSceneHandOverFrame(benchmark::State& state) {
  const bool after = state.range(0) == 1;
  std::unique_ptr<engine::Engine> eng;
  for (auto _ : state) {
    state.PauseTiming();
    eng.reset();
    eng = std::make_unique<engine::Engine>(bench::MainSceneOptions());
    bench::InstallHeadless(*eng, "pahpad_bench_handover");
    eng->scenes().LoadSceneList();
    eng->scenes().SetWaitForBackgroundLoads(true);
    auto load = eng->scenes().LoadSceneAsync("MainMenu");
    load->allowSceneActivation = false;
    while (load->progress() < 0.9f) eng->Step(kFrame);
    load->allowSceneActivation = true;
    if (after) eng->Step(kFrame);
    state.ResumeTiming();
    eng->Step(kFrame);
  }
}
BENCHMARK(BM_MainSceneHandOverFrame)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
