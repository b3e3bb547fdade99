// Renders the garage offscreen on the real main scene, for looking at it: every drone model with
// its three body models, the upgrade panel, an unowned premium model and the part customisation
// panel with a part previewed.
//
// usage: garage_shots [--out DIR] [--size WxH]   (defaults: /tmp/pahpad-garage-shots, 540x960)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/InstallSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/GameModule.h"
#include "game/garage/CustomizationManager.h"
#include "game/garage/GarageManager.h"
#include "game/menus/MenuManager.h"
#include "game/save/SaveManager.h"

namespace {

class Shots {
 public:
  Shots(engine::Engine& e, engine::Window& w, std::filesystem::path out)
      : e_(e), window_(w), out_(std::move(out)) {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e_.Step(1.0f / 60.0f);
  }
  // The main scene on level index 3 with everything owned, the garage open on the chosen model.
  void OpenGarage(int drone) {
    auto* save = game::SaveManager::Instance();
    save->currentPlayingLevel = 3;
    save->coins = 20000;
    save->diamonds = 300;
    for (int id = 0; id < 4; ++id) save->UnlockDrone(id);
    save->selectedDroneID = drone;
    e_.scenes().LoadSceneNow("MainMenu");
    Frames(1);
    for (int i = 0; i < 600 && game::MenuManager::Instance()->isCinematicIntroActive; ++i) Frames(1);
    game::MenuManager::Instance()->OpenPanel(game::MenuManager::kGaragePanel);
    Frames(40);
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

 private:
  engine::Engine& e_;
  engine::Window& window_;
  std::filesystem::path out_;
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = std::filesystem::temp_directory_path() / "pahpad-garage-shots";
  int width = 540, height = 960;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--size" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2) {
    } else {
      std::fprintf(stderr, "usage: garage_shots [--out DIR] [--size WxH]\n");
      return 2;
    }
  }
  std::filesystem::create_directories(out);
  const auto data = out / "data";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::DataFolder::Set(data);

  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "garage_shots: SDL could not start: %s\n", SDL_GetError());
    return 1;
  }
  std::string error;
  auto window = engine::Window::Create("garage_shots", width, height, true, error);
  if (!window) {
    std::fprintf(stderr, "garage_shots: %s\n", error.c_str());
    return 1;
  }
  int status = 0;
  {
    engine::EngineOptions o;
    o.assetsDir = std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets";
    engine::Engine e(o);
    e.input().SetScreenSize(width, height);
    app::AppOptions appOptions;
    appOptions.headless = true;
    app::InstallSystems(e, appOptions);
    game::RegisterGameComponents();
    e.scenes().LoadSceneList();
    e.scenes().LoadSceneNow("MainMenu");
    e.Step(1.0f / 60.0f);
    Shots s(e, *window, out);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);

    for (int drone = 0; drone < 4; ++drone) {
      for (int body = 0; body < 3; ++body) {
        s.OpenGarage(drone);
        game::SaveManager::Instance()->SetEquippedPart(drone, "Body", body);
        game::GarageManager::Instance()->RefreshToEquippedDrone();
        s.Frames(5);
        status |=
            s.Shoot("drone" + std::to_string(drone) + "_body" + std::to_string(body) + "_" + size + ".png")
                ? 0
                : 1;
      }
      // Every other category on model 2 together.
      s.OpenGarage(drone);
      for (const char* c : {"Engine", "Head", "Proppler", "Wing-Middle", "Wings", "Flaps"})
        game::SaveManager::Instance()->SetEquippedPart(drone, c, 2);
      game::GarageManager::Instance()->RefreshToEquippedDrone();
      s.Frames(5);
      status |= s.Shoot("drone" + std::to_string(drone) + "_parts2_" + size + ".png") ? 0 : 1;
    }

    // An unowned premium model, browsed to from the first one.
    s.OpenGarage(0);
    auto* save = game::SaveManager::Instance();
    save->unlockedDrones = "0";
    save->selectedDroneID = 0;
    game::GarageManager::Instance()->RefreshToEquippedDrone();
    for (int i = 0; i < 3; ++i) game::GarageManager::Instance()->NextDrone();
    s.Frames(40);
    status |= s.Shoot("premium_locked_" + size + ".png") ? 0 : 1;

    // The customisation panel: the wings category, model 1 previewed and still locked.
    s.OpenGarage(0);
    game::GarageManager::Instance()->OpenCustomizationPanel();
    s.Frames(2);
    if (auto* parts = game::CustomizationManager::Instance()) {
      parts->SelectCategory("Wings", "بال ها");
      parts->NextPart();
    }
    s.Frames(40);
    status |= s.Shoot("customization_" + size + ".png") ? 0 : 1;
  }
  window.reset();
  SDL_Quit();
  return status;
}
