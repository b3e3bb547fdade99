// Renders the mission's combat moments offscreen on the real main scene, for looking at them:
// nitro, shield, a rewind in play and the UCAV's orbit view with its crosshair.
//
// usage: combat_shots [--out DIR] [--size WxH]   (defaults: /tmp/pahpad-combat-shots, 540x960)
#include <cstdio>

#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"
#include "game/world/DefenseManager.h"
#include "tools/shots/OffscreenShots.h"

namespace {
using game::DroneController;
using GS = DroneController::GameState;
}  // namespace

int main(int argc, char** argv) {
  return shots::Run(argc, argv, "combat_shots", [](shots::Shots& s) {
    int status = 0;
    // A kamikaze drone in flight on the second level: nitro, then the shield.
    DroneController* ctl = s.Play(0, 1);
    if (!ctl) return 1;
    game::SaveManager::Instance()->SetInt("Inventory", "OwnedShieldsCount", 2);
    s.Tap(s.Sky());
    s.engine().input().PointerDown(0, s.Sky());
    s.Frames(60);
    s.engine().input().PointerUp(0, s.Sky());
    s.Frames(20);
    if (auto* d = game::DefenseManager::Instance()) d->canShoot = false;
    ctl->tutorialMissThreshold = 1e6f;
    ctl->PowerUps().UseNitroTactical();
    s.Frames(40);
    status |= s.Shoot("nitro.png") ? 0 : 1;
    s.Frames(150);
    ctl->PowerUps().UseShieldTactical();
    s.Frames(20);
    status |= s.Shoot("shield.png") ? 0 : 1;

    // An overshoot: the rewind playing the flight backwards.
    s.Frames(120);
    ctl->tutorialMissThreshold = -1e6f;
    s.Frames(1);
    ctl->tutorialMissThreshold = 1e6f;
    s.Frames(25);
    std::printf("rewinding: %s\n", ctl->Rewind().IsRewinding() ? "yes" : "no");
    status |= s.Shoot("rewind.png") ? 0 : 1;

    // The UCAV over its targets.
    ctl = s.Play(3, 1);
    if (!ctl) return 1;
    s.Tap(s.Sky());
    s.Tap(s.Sky());
    for (int i = 0; i < 60 * 30 && ctl->state() != GS::Orbiting; ++i) s.Frames(1);
    s.Frames(90);
    std::printf("orbiting: %s\n", ctl->state() == GS::Orbiting ? "yes" : "no");
    status |= s.Shoot("orbit.png") ? 0 : 1;
    ctl->Ucav().FireUCAVMissile(false);
    s.Frames(40);
    status |= s.Shoot("orbit_missile.png") ? 0 : 1;
    return status;
  });
}
