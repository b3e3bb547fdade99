#include "app/App.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/Autopilot.h"
#include "app/InstallSystems.h"
#include "app/PointerDemo.h"
#include "app/WebPage.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlEventPump.h"
#include "engine/render/Window.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModule.h"
#include "game/save/SaveManager.h"

namespace app {

namespace {
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

volatile std::sig_atomic_t quitSignal = 0;

extern "C" void OnQuitSignal(int) { quitSignal = 1; }

void ListenForQuitSignals() {
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
}

bool QuitSignalled() { return quitSignal != 0; }

// The screenshot goes into a folder that exists already, under a name that is not a folder and
// that the file system lets this run write: found before any frame runs, not after the whole run.
void CheckScreenshotPath(const std::filesystem::path& file) {
  const std::string named = "--screenshot " + file.string();
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    throw StartupError(named + " is a folder; give the PNG file to write");
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  const auto folderType = std::filesystem::status(folder, ec).type();
  if (folderType == std::filesystem::file_type::not_found)
    throw StartupError(named + ": the folder " + folder.string() + " does not exist");
  if (folderType == std::filesystem::file_type::none)
    throw StartupError(named + ": the folder " + folder.string() + " cannot be looked into: " + ec.message());
  if (folderType != std::filesystem::file_type::directory)
    throw StartupError(named + ": " + folder.string() + " is not a folder");
  // A file of that name is opened as it stands, never truncated; a new one is made and taken away
  // again. O_EXCL never creates a file through a link.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  const bool created = fd >= 0;
  if (!created && errno == EEXIST) fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) throw StartupError(named + " cannot be written: " + std::strerror(errno));
  ::close(fd);
  if (created) ::unlink(file.c_str());
}
}  // namespace

std::filesystem::path DefaultAssetsDir() {
  if (const char* env = std::getenv("PAHPAD_ASSETS_DIR"); env && *env) return env;
  return PAHPAD_DEFAULT_ASSETS_DIR;
}

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
  autopilot_.reset();
  engine_.reset();  // the renderer lets go of the GL context before the window closes
  window_.reset();
  if (SDL_WasInit(0)) SDL_Quit();
}

void App::Start() {
  if (!options_.dataDir.empty()) engine::DataFolder::Set(options_.dataDir);
  std::string lockError;
  dataLock_ = engine::DataFolder::Lock::TryAcquire(engine::DataFolder::Get(), lockError);
  if (!dataLock_) throw StartupError(lockError);
  engine::RemoveStaleTemporaries(engine::DataFolder::Get());
  engine::EngineOptions eo;
  eo.assetsDir = options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir;
  eo.headless = options_.headless;
  if (options_.seed >= 0) eo.seed = static_cast<uint64_t>(options_.seed);
  engine_ = std::make_unique<engine::Engine>(eo);
  engine_->input().SetScreenSize(options_.width, options_.height);
  InstallSystems(*engine_, options_);
  game::RegisterGameComponents();
  PointerDemo::Register();
  CheckFont();
  engine_->scenes().LoadSceneList();
  // The main scene is checked as it arrives, also when the loading screen brings it in the
  // background: one that lacks what the game needs ends the run before it plays.
  engine_->scenes().AddSceneLoadedListener([](const std::string& name) {
    if (name != game::kMainSceneName) return;
    const std::string missing = game::MissingMainSceneManagers();
    if (!missing.empty())
      throw engine::DataError("scenes/" + name + ".yaml", 0,
                              "the main scene has no " + missing + ", without which the game cannot run");
  });
  // Headless runs and screenshots step simulated time: background loads must not race it.
  engine_->scenes().SetWaitForBackgroundLoads(options_.headless || !options_.screenshot.empty());
  const std::string first = options_.scene.empty() ? engine_->scenes().sceneList().front() : options_.scene;
  if (!engine_->scenes().HasScene(first))
    throw engine::DataError("--scene", 0, "no scene named '" + first + "'");
  engine_->scenes().LoadSceneNow(first);
  ApplyLevelOption();
  if (options_.autopilot) autopilot_ = std::make_unique<Autopilot>(*engine_, engine_->options().seed);
}

void App::CheckFont() {
  auto* ui = engine_->GetSystem<engine::UiSystem>();
  if (!ui) return;
  const std::filesystem::path file = engine_->assets().Resolve(engine::UiSystem::DefaultFontPath(false));
  std::error_code ec;
  if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found) {
    std::string why;
    if (!engine::Font::Load(file, &why)) throw StartupError(why + "; no label could show");
  }
  if (!ui->DefaultFont(false))
    throw StartupError("no font: neither " + file.string() +
                       " nor the system's DejaVu Sans; no label could show");
}

void App::ApplyLevelOption() {
  if (levelApplied_ || options_.level < 0) return;
  game::SaveManager* save = game::SaveManager::Instance();
  if (!save) return;  // still on the loading screen: the main scene brings the save
  levelApplied_ = true;
  // The save was read by the scene's load; the level's content is built at scene start, so the
  // scene is loaded again on the chosen level.
  save->currentPlayingLevel = static_cast<int>(options_.level);
  const std::string scene = engine_->scenes().activeSceneName();  // a copy: the load replaces it
  engine_->scenes().LoadSceneNow(scene);
}

int App::Run() {
#ifdef __EMSCRIPTEN__
  if (!options_.headless) return RunWeb();
#endif
  const bool screenshot = !options_.screenshot.empty();
  if (screenshot) CheckScreenshotPath(options_.screenshot);
  ListenForQuitSignals();
  if (options_.headless && !screenshot) {
    Start();
    return RunHeadless();
  }
  if (!OpenWindow(screenshot)) return 1;
  Start();
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  engine_->input().SetScreenSize(w, h);
  auto* renderer = engine_->GetSystem<engine::RenderSystem>();
  auto backend = std::make_unique<engine::GlRenderBackend>(*window_);
  if (const std::string why = backend->PrepareBuiltinShaders(*renderer); !why.empty())
    throw StartupError(why);
  renderer->SetBackend(std::move(backend));
  return screenshot ? RunScreenshot() : RunWindowed();
}

bool App::OpenWindow(bool offscreen) {
  // Screenshots need no display: SDL's offscreen driver gives a GL ES context on Mesa, unless the
  // caller chose a driver.
  if (offscreen && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touch arrives as fingers; SDL's copies of them as mouse events would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "pahpad: SDL could not start: %s\n", SDL_GetError());
    return false;
  }
  std::string error;
  window_ = engine::Window::Create("Pahpad", options_.width, options_.height, offscreen, error);
  if (!window_) {
    std::fprintf(stderr, "pahpad: %s\n", error.c_str());
    return false;
  }
  return true;
}

int App::RunWindowed() {
  engine::Engine& e = *engine_;
  engine::SdlEventPump pump(e, window_.get());
  pump.onKeyDown = [&e](int32_t key) {
    if (key == SDLK_F3)
      if (auto* physics = e.GetSystem<engine::PhysicsWorld>()) physics->ToggleDebugDraw();
  };
  engine::InputScript script;  // scripted events join the real ones, on the real clock
  if (!options_.inputFile.empty()) script = engine::InputScript::Load(options_.inputFile);
  auto* quality = e.GetSystem<engine::QualitySettings>();
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (long frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
    if (QuitSignalled()) break;
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (!WindowedFrame(pump, script, dt)) break;
    // Pace to the target frame rate when vertical sync does not.
    if (quality && quality->targetFrameRate > 0 && quality->vSyncCount == 0) {
      auto next = now + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(1.0 / quality->targetFrameRate));
      if (next > Clock::now()) std::this_thread::sleep_until(next);
    }
  }
  e.Quit();
  if (options_.dumpState) std::printf("%s\n", e.DumpState().c_str());
  return 0;
}

void App::FeedScript(engine::InputScript& script, double dt) {
  engine::Engine& e = *engine_;
  script.FeedUntil(e.time().unscaledTime + dt, e.input(), [&e](const std::string& text) {
    if (auto* ui = e.GetSystem<engine::UiSystem>()) ui->textInput().PushText(text);
  });
}

bool App::WindowedFrame(engine::SdlEventPump& pump, engine::InputScript& script, float dt) {
  engine::Engine& e = *engine_;
  if (!pump.Pump() || e.quitRequested()) return false;
  FeedScript(script, dt);
  ApplyLevelOption();
  if (autopilot_) autopilot_->BeforeFrame();
  e.Step(dt);
  return true;
}

#ifdef __EMSCRIPTEN__
int App::RunWeb() {
  if (!OpenWindow(false)) return 1;
  Start();
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  engine_->input().SetScreenSize(w, h);
  engine_->GetSystem<engine::RenderSystem>()->SetBackend(std::make_unique<engine::GlRenderBackend>(*window_));
  webPump_ = std::make_unique<engine::SdlEventPump>(*engine_, window_.get());
  webScript_ = std::make_unique<engine::InputScript>();
  if (!options_.inputFile.empty()) *webScript_ = engine::InputScript::Load(options_.inputFile);
  // 0: the browser's own rate (requestAnimationFrame); true: main's stack is left behind for good.
  emscripten_set_main_loop_arg(&App::WebFrame, this, 0, true);
  return 0;
}

void App::WebFrame(void* self) {
  App& app = *static_cast<App*>(self);
  const double now = emscripten_get_now() / 1000.0;
  // A tab in the background gets no frames; the first frame back must not be one huge step.
  const float dt =
      app.webLastSeconds_ < 0 ? 1.0f / 60 : static_cast<float>(std::min(now - app.webLastSeconds_, 0.25));
  app.webLastSeconds_ = now;
  try {
    if (!app.WindowedFrame(*app.webPump_, *app.webScript_, dt)) emscripten_cancel_main_loop();
  } catch (const engine::DataError& e) {
    std::fprintf(stderr, "pahpad: %s\n", e.what());
    emscripten_cancel_main_loop();
  }
  KeepScreenAwakeDuringMissions();
  RecordFrameCost(emscripten_get_now() - now * 1000.0);
}

std::string App::DumpState() { return engine_->DumpState(); }
#endif

int App::RunScreenshot() {
  engine::Engine& e = *engine_;
  auto* renderer = e.GetSystem<engine::RenderSystem>();
  engine::InputScript script;
  if (!options_.inputFile.empty()) script = engine::InputScript::Load(options_.inputFile);
  // The frames before the last one only simulate; drawing them would show nothing more.
  const long frames = options_.frames < 0 ? 1 : std::max(options_.frames, 1L);
  for (long frame = 0; frame < frames; ++frame) {
    if (e.quitRequested() || QuitSignalled()) break;
    if (frame + 1 == frames)
      renderer->SetBackend(std::make_unique<engine::GlRenderBackend>(*window_));
    else if (frame == 0)
      renderer->SetBackend(nullptr);
    FeedScript(script, kHeadlessFrameSeconds);
    ApplyLevelOption();
    if (autopilot_) autopilot_->BeforeFrame();
    e.Step(kHeadlessFrameSeconds);
  }
  const bool saved = renderer->SaveScreenshot(options_.screenshot);
  if (saved)
    std::fprintf(stderr, "pahpad: wrote %s\n", options_.screenshot.string().c_str());
  else
    std::fprintf(stderr, "pahpad: the screenshot %s could not be written\n",
                 options_.screenshot.string().c_str());
  e.Quit();
  if (options_.dumpState) std::printf("%s\n", e.DumpState().c_str());
  return saved ? 0 : 1;
}

int App::RunHeadless() {
  engine::InputScript script;
  if (!options_.inputFile.empty()) script = engine::InputScript::Load(options_.inputFile);
  engine::Engine& e = *engine_;
  for (long frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
    if (e.quitRequested() || QuitSignalled()) break;
    FeedScript(script, kHeadlessFrameSeconds);
    ApplyLevelOption();
    if (autopilot_) autopilot_->BeforeFrame();
    e.Step(kHeadlessFrameSeconds);
  }
  e.Quit();
  if (options_.dumpState) std::printf("%s\n", e.DumpState().c_str());
  return 0;
}

}  // namespace app
