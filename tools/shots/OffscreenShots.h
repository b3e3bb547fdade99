#pragma once
// The frame of the programs that render moments of the real main scene offscreen for looking at
// them (combat_shots, garage_shots): the command line (--out DIR, --size WxH), an offscreen window,
// the engine with the game on a data folder of its own, and the steps and shots a program takes.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/menus/MenuManager.h"
#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"
#include "tools/shots/OffscreenWindow.h"

namespace shots {

class Shots {
 public:
  Shots(engine::Engine& e, engine::Window& w, std::filesystem::path out)
      : e_(e), window_(w), out_(std::move(out)) {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e_.Step(1.0f / 60.0f);
  }
  void Tap(engine::Vec2 at) {
    e_.input().PointerDown(0, at);
    Frames(1);
    e_.input().PointerUp(0, at);
    Frames(1);
  }
  // The main scene again, flying that drone on that level, once the menu's opening is over.
  game::DroneController* Play(int drone, int level) {
    auto* save = game::SaveManager::Instance();
    save->selectedDroneID = drone;
    save->currentPlayingLevel = level;
    e_.scenes().LoadSceneNow("MainMenu");
    Frames(1);
    for (int i = 0;
         i < 600 && game::MenuManager::Instance() && game::MenuManager::Instance()->isCinematicIntroActive;
         ++i)
      Frames(1);
    Frames(30);
    return game::DroneController::Instance();
  }
  // Drops the save (the save manager and its file) and loads the main scene on a fresh one, so
  // that the next moment starts from nothing another moment bought, chose or equipped.
  void FreshSave() {
    if (auto* save = game::SaveManager::Instance()) e_.Destroy(&save->gameObject());
    Frames(1);
    std::filesystem::remove(engine::DataFolder::Get() / game::SaveManager::kFileName);
    e_.scenes().LoadSceneNow("MainMenu");
    Frames(1);
  }
  bool Shoot(const std::string& name) {
    auto* renderer = e_.GetSystem<engine::RenderSystem>();
    renderer->SetBackend(std::make_unique<engine::GlRenderBackend>(window_));
    Frames(1);
    const std::filesystem::path file = out_ / name;
    const bool ok = renderer->SaveScreenshot(file);
    renderer->SetBackend(nullptr);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", file.string().c_str());
    return ok;
  }
  engine::Vec2 Sky() const {
    return {static_cast<float>(e_.input().screenWidth()) * 0.5f,
            static_cast<float>(e_.input().screenHeight()) * 0.6f};
  }
  engine::Engine& engine() { return e_; }
  const std::filesystem::path& out() const { return out_; }
  // "540x960", for file names.
  std::string SizeName() const {
    return std::to_string(e_.input().screenWidth()) + "x" + std::to_string(e_.input().screenHeight());
  }

 private:
  engine::Engine& e_;
  engine::Window& window_;
  std::filesystem::path out_;
};

// Runs body on the main scene, rendered offscreen; the exit status is body's (2 on a bad command
// line, 1 when no window can be made).
inline int Run(int argc, char** argv, const char* tool, const std::function<int(Shots&)>& body) {
  std::string outName = std::string("pahpad-") + tool;  // combat_shots: /tmp/pahpad-combat-shots
  for (char& c : outName)
    if (c == '_') c = '-';
  std::filesystem::path out = std::filesystem::temp_directory_path() / outName;
  int width = 540, height = 960;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--size" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2) {
    } else {
      std::fprintf(stderr, "usage: %s [--out DIR] [--size WxH]\n", tool);
      return 2;
    }
  }
  std::filesystem::create_directories(out);
  const auto data = out / "data";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::DataFolder::Set(data);

  auto window = OpenOffscreenWindow(tool, width, height);
  if (!window) return 1;
  int status = 0;
  {
    engine::EngineOptions o;
    o.assetsDir = std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets";
    engine::Engine e(o);
    InstallGame(e, width, height);
    e.scenes().LoadSceneList();
    e.scenes().LoadSceneNow("MainMenu");
    e.Step(1.0f / 60.0f);
    Shots s(e, *window, out);
    status = body(s);
  }
  window.reset();
  SDL_Quit();
  return status;
}

}  // namespace shots
