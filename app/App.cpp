#include "app/App.h"

#include <cstdio>
#include <cstdlib>

#include "app/InstallSystems.h"
#include "app/PointerDemo.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/platform/DataFolder.h"
#include "game/GameModule.h"

namespace app {

namespace {
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
}

std::filesystem::path DefaultAssetsDir() {
  if (const char* env = std::getenv("PAHPAD_ASSETS_DIR"); env && *env) return env;
  return PAHPAD_DEFAULT_ASSETS_DIR;
}

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() = default;

void App::Start() {
  if (!options_.dataDir.empty()) engine::DataFolder::Set(options_.dataDir);
  engine::EngineOptions eo;
  eo.assetsDir = options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir;
  eo.headless = options_.headless;
  engine_ = std::make_unique<engine::Engine>(eo);
  engine_->input().SetScreenSize(options_.width, options_.height);
  InstallSystems(*engine_, options_);
  game::RegisterGameComponents();
  PointerDemo::Register();
  engine_->scenes().LoadSceneList();
  const std::string first = options_.scene.empty() ? engine_->scenes().sceneList().front() : options_.scene;
  if (!engine_->scenes().HasScene(first)) throw engine::DataError("--scene", 0, "no scene named '" + first + "'");
  engine_->scenes().LoadSceneNow(first);
}

int App::Run() {
  if (!options_.headless) {
    std::fprintf(stderr, "pahpad: this build has no window yet; run with --headless\n");
    return 1;
  }
  if (!options_.screenshot.empty()) {
    std::fprintf(stderr, "pahpad: --screenshot needs the renderer, which this build lacks\n");
    return 1;
  }
  Start();
  return RunHeadless();
}

int App::RunHeadless() {
  engine::InputScript script;
  if (!options_.inputFile.empty()) script = engine::InputScript::Load(options_.inputFile);
  engine::Engine& e = *engine_;
  for (long frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
    if (e.quitRequested()) break;
    script.FeedUntil(e.time().unscaledTime + kHeadlessFrameSeconds, e.input());
    e.Step(kHeadlessFrameSeconds);
  }
  e.Quit();
  if (options_.dumpState) std::printf("%s\n", e.DumpState().c_str());
  return 0;
}

}  // namespace app
