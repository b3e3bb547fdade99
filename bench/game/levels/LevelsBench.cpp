// Whole missions flown by the autopilot on the real main scene, headless: the wall time of one
// mission from the scene load to the end screen, the win rate per level, and the simulation's
// cost per frame on the heaviest level (three targets and the fastest missile fire), the longest
// single frame of whole missions there, and the draw calls of one of its frames rendered offscreen.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/InstallSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/GameModule.h"
#include "game/menus/MenuManager.h"
#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"

namespace {

using GS = game::DroneController::GameState;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLastLevelFile = 11;
// From level index 18 on a missile comes every 0.85 s (the fastest rhythm), and every index past
// the last level file plays that file: three targets under the fastest fire.
constexpr int kHeaviestLevel = 18;

// The app's headless engine on the shipped assets, with its save in a folder of its own.
class Game {
 public:
  // width > 0: the engine gets the app's screen size, for a renderer put in by the caller.
  explicit Game(int width = 0, int height = 0) {
    std::random_device rd;
    data_ = std::filesystem::temp_directory_path() / ("pahpad-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(data_);
    engine::DataFolder::Set(data_);
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    engine::EngineOptions o;
    o.assetsDir = std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets";
    engine_ = std::make_unique<engine::Engine>(o);
    if (width > 0) engine_->input().SetScreenSize(width, height);
    app::AppOptions opts;
    opts.headless = true;
    app::InstallSystems(*engine_, opts);
    game::RegisterGameComponents();
    engine_->run().Get<game::MenuRunState>().hasSeenIntro = true;
    engine_->scenes().LoadSceneList();
    scene_ = "MainMenu";  // past the loading screen in front of it
    engine_->scenes().LoadSceneNow(scene_);
    engine_->Step(kFrame);
  }
  ~Game() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  // Reloads the scene on that level with a fresh random sequence and a fresh player.
  void Start(int level, uint64_t seed) {
    engine_->random() = engine::Random(seed);
    game::SaveManager::Instance()->currentPlayingLevel = level;
    engine_->scenes().LoadSceneNow(scene_);
    pilot_ = std::make_unique<app::Autopilot>(*engine_, seed);
    Step();
  }
  void Step() {
    pilot_->BeforeFrame();
    engine_->Step(kFrame);
  }
  engine::Engine& engine() { return *engine_; }
  game::DroneController* Controller() const { return game::DroneController::Instance(); }
  bool Ended() const {
    const game::DroneController* c = Controller();
    return c && c->endGamePanel && c->endGamePanel->activeInHierarchy();
  }
  // Plays until the end screen; true when the mission was won.
  bool PlayToEnd(int maxFrames = 60 * 120) {
    for (int i = 0; i < maxFrames && !Ended(); ++i) Step();
    return Controller() && Controller()->missionResult() == "won";
  }

 private:
  std::filesystem::path data_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<app::Autopilot> pilot_;
  std::string scene_;
};

// One whole mission per iteration: scene load, launch, flight (reserve drones included) and the
// end screen. The counter "won" is the fraction of missions the autopilot won.
void BM_AutopilotMission(benchmark::State& state) {
  Game game;
  const int level = static_cast<int>(state.range(0));
  uint64_t seed = 1;
  int64_t wins = 0, missions = 0;
  for (auto _ : state) {
    game.Start(level, seed++);
    wins += game.PlayToEnd() ? 1 : 0;
    ++missions;
  }
  state.counters["won"] = static_cast<double>(wins) / static_cast<double>(missions);
}
BENCHMARK(BM_AutopilotMission)->DenseRange(0, kLastLevelFile)->Iterations(20)->Unit(benchmark::kMillisecond);

// One frame of the heaviest level while the drone flies under the autopilot's hand (missiles
// spawning and homing, targets, camera, HUD); the rest of the mission is not timed.
void BM_HeaviestLevelFlightFrame(benchmark::State& state) {
  Game game;
  uint64_t seed = 100;
  auto startFlight = [&] {
    game.Start(kHeaviestLevel, seed++);
    for (int i = 0; i < 60 * 20 && !(game.Controller() && game.Controller()->state() == GS::Flying); ++i)
      game.Step();
  };
  startFlight();
  for (auto _ : state) {
    game.Step();
    if (game.Controller()->state() != GS::Flying) {
      state.PauseTiming();
      startFlight();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_HeaviestLevelFlightFrame)->Unit(benchmark::kMicrosecond);

// Whole autopilot missions on the heaviest level, every frame timed on its own in this thread's
// CPU time (a shared machine's other work does not count): the counters are the longest frame
// after a mission's first (the first loads the scene), the number of those frames over 1 ms, and
// the longest first frame. One mission per iteration.
double ThreadMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_HeaviestLevelLongestFrame(benchmark::State& state) {
  Game game;
  uint64_t seed = 1;
  double longest = 0, longestFirst = 0;
  int64_t over = 0;
  for (auto _ : state) {
    const double start = ThreadMilliseconds();
    game.Start(kHeaviestLevel, seed++);
    longestFirst = std::max(longestFirst, ThreadMilliseconds() - start);
    for (int i = 0; i < 60 * 120 && !game.Ended(); ++i) {
      const double t0 = ThreadMilliseconds();
      game.Step();
      const double ms = ThreadMilliseconds() - t0;
      longest = std::max(longest, ms);
      over += ms > 1.0 ? 1 : 0;
    }
  }
  state.counters["longest_ms"] = longest;
  state.counters["frames_over_1ms"] = static_cast<double>(over);
  state.counters["first_frame_ms"] = longestFirst;
}
BENCHMARK(BM_HeaviestLevelLongestFrame)->Iterations(10)->Unit(benchmark::kMillisecond);

// One flight frame of the heaviest level drawn by the GL renderer offscreen at 1080 x 1920, the
// phone's size: the renderer's CPU time per frame and its draw calls (the most of any frame seen).
void BM_HeaviestLevelRenderFrame(benchmark::State& state) {
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  std::string error;
  auto window = engine::Window::Create("bench", 1080, 1920, true, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    Game game(1080, 1920);
    auto* renderer = game.engine().GetSystem<engine::RenderSystem>();
    renderer->SetBackend(std::make_unique<engine::GlRenderBackend>(*window));
    uint64_t seed = 100;
    auto startFlight = [&] {
      game.Start(kHeaviestLevel, seed++);
      for (int i = 0; i < 60 * 20 && !(game.Controller() && game.Controller()->state() == GS::Flying); ++i)
        game.Step();
      glFinish();
    };
    startFlight();
    int mostDrawCalls = 0;
    for (auto _ : state) {
      game.Step();
      state.PauseTiming();
      glFinish();
      mostDrawCalls = std::max(mostDrawCalls, renderer->lastFrame().drawCalls);
      if (game.Controller()->state() != GS::Flying) startFlight();
      state.ResumeTiming();
    }
    state.counters["draw_calls_max"] = mostDrawCalls;
    state.counters["renderer_cpu_ms"] = renderer->lastFrame().cpuMilliseconds;
  }
  window.reset();
  SDL_Quit();
}
BENCHMARK(BM_HeaviestLevelRenderFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
