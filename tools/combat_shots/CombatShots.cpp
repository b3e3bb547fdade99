// Renders the mission's combat moments offscreen on the real main scene, for looking at them:
// nitro, shield, a rewind in play and the UCAV's orbit view with its crosshair.
//
// usage: combat_shots [--out DIR] [--size WxH]   (defaults: /tmp/pahpad-combat-shots, 540x960)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/InstallSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/GameModule.h"
#include "game/menus/MenuManager.h"
#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"
#include "game/world/DefenseManager.h"

namespace {

using game::DroneController;
using GS = DroneController::GameState;

// Plays the game frame by frame and takes pictures on request. It keeps references to the engine
// and the window, so both must outlive it.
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
  // The drone and level go into the save before the scene loads, so that the new scene starts with
  // them. The wait for the intro is capped at 600 frames (10 s of game time), and 30 more let the
  // scene settle. The load replaces the scene, so callers must use the returned controller, which
  // may be null, and drop any earlier one.
  DroneController* Play(int drone, int level) {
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
    return DroneController::Instance();
  }
  bool Shoot(const char* name) {
    auto* renderer = e_.GetSystem<engine::RenderSystem>();
    // The GL backend is attached only for the picture, so the frames between shots run without it.
    // The frame stepped here gives the screenshot something to read, and also moves the game on by
    // 1/60 s.
    renderer->SetBackend(std::make_unique<engine::GlRenderBackend>(window_));
    Frames(1);
    const std::filesystem::path file = out_ / name;
    const bool ok = renderer->SaveScreenshot(file);
    renderer->SetBackend(nullptr);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", file.string().c_str());
    return ok;
  }
  // A touch point relative to the screen size: (270, 576) at 540x960.
  engine::Vec2 Sky() const {
    return {static_cast<float>(e_.input().screenWidth()) * 0.5f,
            static_cast<float>(e_.input().screenHeight()) * 0.6f};
  }

 private:
  engine::Engine& e_;
  engine::Window& window_;
  std::filesystem::path out_;
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = std::filesystem::temp_directory_path() / "pahpad-combat-shots";
  int width = 540, height = 960;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // The --size branch has an empty body because sscanf has already stored both numbers in its
    // condition. "720x1280" matches two values and passes; "720x" matches one and ends in the
    // usage message.
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--size" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2) {
    } else {
      std::fprintf(stderr, "usage: combat_shots [--out DIR] [--size WxH]\n");
      return 2;
    }
  }
  std::filesystem::create_directories(out);
  const auto data = out / "data";
  // Each run starts with an empty data folder, so progress saved by an earlier run cannot change
  // the pictures. Only this subfolder is wiped; earlier pictures stay until overwritten.
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::DataFolder::Set(data);

  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "combat_shots: SDL could not start: %s\n", SDL_GetError());
    return 1;
  }
  std::string error;
  auto window = engine::Window::Create("combat_shots", width, height, true, error);
  if (!window) {
    std::fprintf(stderr, "combat_shots: %s\n", error.c_str());
    return 1;
  }
  // The block below ends the engine's life before the window is closed and SDL shuts down.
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

    // A kamikaze drone in flight on the second level: nitro, then the shield.
    DroneController* ctl = s.Play(0, 1);
    if (!ctl) return 1;
    // Puts shields in the inventory for the UseShieldTactical call further down.
    game::SaveManager::Instance()->SetInt("Inventory", "OwnedShieldsCount", 2);
    // The tap starts the launch, then a second of holding boosts the drone into flight.
    s.Tap(s.Sky());
    e.input().PointerDown(0, s.Sky());
    s.Frames(60);
    e.input().PointerUp(0, s.Sky());
    s.Frames(20);
    // With the defenses silenced and the miss threshold out of reach, neither enemy fire nor a
    // rewind should cut the flight short before its pictures.
    if (auto* d = game::DefenseManager::Instance()) d->canShoot = false;
    ctl->tutorialMissThreshold = 1e6f;
    ctl->UseNitroTactical();
    s.Frames(40);
    // A failed picture sets the exit code to 1 but does not stop the later ones.
    status |= s.Shoot("nitro.png") ? 0 : 1;
    s.Frames(150);
    ctl->UseShieldTactical();
    s.Frames(20);
    status |= s.Shoot("shield.png") ? 0 : 1;

    // An overshoot: the rewind playing the flight backwards.
    s.Frames(120);
    // One frame under a hugely negative threshold makes the flight count as a miss. The high value
    // returns at once so that the miss is not triggered again, and 25 frames later the rewind is
    // under way for the picture.
    ctl->tutorialMissThreshold = -1e6f;
    s.Frames(1);
    ctl->tutorialMissThreshold = 1e6f;
    s.Frames(25);
    std::printf("rewinding: %s\n", ctl->isRewinding ? "yes" : "no");
    status |= s.Shoot("rewind.png") ? 0 : 1;

    // The UCAV over its targets.
    ctl = s.Play(3, 1);
    if (!ctl) return 1;
    s.Tap(s.Sky());
    s.Tap(s.Sky());
    // Waits at most 1800 frames, 30 s of game time, for the orbit. On a time-out the pictures are
    // still taken, and the line printed below says "no".
    for (int i = 0; i < 60 * 30 && ctl->currentState != GS::Orbiting; ++i) s.Frames(1);
    s.Frames(90);
    std::printf("orbiting: %s\n", ctl->currentState == GS::Orbiting ? "yes" : "no");
    status |= s.Shoot("orbit.png") ? 0 : 1;
    ctl->FireUCAVMissile(false);
    s.Frames(40);
    status |= s.Shoot("orbit_missile.png") ? 0 : 1;
  }
  window.reset();
  SDL_Quit();
  return status;
}
