// Renders the moments where the mission's HUD gives way offscreen on the real main scene, for
// looking at them: the launch preparation, the settings over the launch site, a reserve drone's
// flight, the CCTV replay and both end screens.
//
// usage: hud_shots [--out DIR] [--size WxH]   (defaults: /tmp/pahpad-hud-shots, 540x960)
#include <cstdio>

#include "app/Autopilot.h"
#include "engine/ui/Button.h"
#include "game/mission/DroneController.h"
#include "game/world/FinalTarget.h"
#include "game/world/MissileSpawner.h"
#include "game/world/ReplaySystem.h"
#include "tools/shots/OffscreenShots.h"

namespace {
using game::DroneController;
using GS = DroneController::GameState;

// The main scene on `level` with no missiles fired, the play panel in.
DroneController* Open(shots::Shots& s, int level) {
  DroneController* ctl = s.Play(0, level);
  if (auto* spawner = s.engine().FindObjectOfType<game::MissileSpawner>()) spawner->missilePrefabs.clear();
  s.Frames(48);
  return ctl;
}

// A kamikaze launch: a tap prepares it, a second's hold rides the rail, the lift flies free.
void Launch(shots::Shots& s) {
  s.engine().input().PointerDown(0, s.Sky());
  s.Frames(60);
  s.engine().input().PointerUp(0, s.Sky());
  s.Frames(1);
}

void DestroyTargets(shots::Shots& s) {
  for (auto* t : s.engine().FindObjectsOfType<game::FinalTarget>()) t->TakeDamage(t->maxHealth);
}

}  // namespace

int main(int argc, char** argv) {
  return shots::Run(argc, argv, "hud_shots", [](shots::Shots& s) {
    int status = 0;
    const std::string size = s.SizeName();
    const auto shoot = [&](const char* name) {
      status |= s.Shoot(std::string(name) + "_" + size + ".png") ? 0 : 1;
    };

    DroneController* ctl = Open(s, 1);
    if (!ctl) return 1;
    s.Tap(s.Sky());
    s.Frames(30);
    shoot("launch_preparation");

    Open(s, 1);
    if (engine::GameObject* button = s.engine().Find("Mission/HUD/SettingsButton")) {
      const engine::Vec2 at = [&] {
        engine::Vec2 p;
        app::Autopilot::ScreenCentre(button->GetComponent<engine::Button>(), p);
        return p;
      }();
      s.Tap(at);
    }
    s.Frames(48);
    shoot("settings_over_launch_site");

    ctl = Open(s, 4);
    s.Tap(s.Sky());
    Launch(s);
    s.Frames(60);
    ctl->ExplodeDrone(DroneController::kObstacleReason);
    for (int i = 0; i < 60 * 5 && ctl->state() != GS::LaunchPrep; ++i) s.Frames(1);
    s.Frames(30);
    Launch(s);
    s.Frames(60);
    shoot("reserve_flight");

    ctl = Open(s, 1);
    s.Tap(s.Sky());
    Launch(s);
    s.Frames(60);
    DestroyTargets(s);
    for (int i = 0;
         i < 60 * 5 && !(game::ReplaySystem::Instance() && game::ReplaySystem::Instance()->isReplaying); ++i)
      s.Frames(1);
    s.Frames(18);
    shoot("cctv_replay");
    for (int i = 0; i < 60 * 10 && !ctl->endGamePanel->activeInHierarchy(); ++i) s.Frames(1);
    s.Frames(30);
    shoot("victory");

    ctl = Open(s, 1);
    s.Tap(s.Sky());
    Launch(s);
    s.Frames(60);
    ctl->currentReserves = 1;
    ctl->ExplodeDrone(DroneController::kOutOfFuelObstacleReason);
    s.Frames(60);
    shoot("defeat");
    return status;
  });
}
