// Renders the garage offscreen on the real main scene, for looking at it: every drone model with
// its three body models, the upgrade panel, an unowned premium model and the part customisation
// panel with a part previewed.
//
// usage: garage_shots [--out DIR] [--size WxH]   (defaults: /tmp/pahpad-garage-shots, 540x960)
#include <string>

#include "game/garage/CustomizationManager.h"
#include "game/garage/GarageManager.h"
#include "game/menus/MenuManager.h"
#include "game/save/SaveManager.h"
#include "tools/shots/OffscreenShots.h"

namespace {

// The main scene on level index 3 with everything owned, the garage open on the chosen model.
void OpenGarage(shots::Shots& s, int drone) {
  auto* save = game::SaveManager::Instance();
  save->coins = 20000;
  save->diamonds = 300;
  for (int id = 0; id < 4; ++id) save->UnlockDrone(id);
  s.Play(drone, 3);
  game::MenuManager::Instance()->OpenPanel(game::MenuManager::kGaragePanel);
  s.Frames(40);
}

}  // namespace

int main(int argc, char** argv) {
  return shots::Run(argc, argv, "garage_shots", [](shots::Shots& s) {
    const std::string size = s.SizeName();
    int status = 0;

    for (int drone = 0; drone < 4; ++drone) {
      for (int body = 0; body < 3; ++body) {
        OpenGarage(s, drone);
        game::SaveManager::Instance()->SetEquippedPart(drone, "Body", body);
        game::GarageManager::Instance()->RefreshToEquippedDrone();
        s.Frames(5);
        status |=
            s.Shoot("drone" + std::to_string(drone) + "_body" + std::to_string(body) + "_" + size + ".png")
                ? 0
                : 1;
      }
      // Every other category on model 2 together.
      OpenGarage(s, drone);
      for (const char* c : {"Engine", "Head", "Proppler", "Wing-Middle", "Wings", "Flaps"})
        game::SaveManager::Instance()->SetEquippedPart(drone, c, 2);
      game::GarageManager::Instance()->RefreshToEquippedDrone();
      s.Frames(5);
      status |= s.Shoot("drone" + std::to_string(drone) + "_parts2_" + size + ".png") ? 0 : 1;
    }

    // An unowned premium model, browsed to from the first one.
    OpenGarage(s, 0);
    auto* save = game::SaveManager::Instance();
    save->unlockedDrones = "0";
    save->selectedDroneID = 0;
    game::GarageManager::Instance()->RefreshToEquippedDrone();
    for (int i = 0; i < 3; ++i) game::GarageManager::Instance()->NextDrone();
    s.Frames(40);
    status |= s.Shoot("premium_locked_" + size + ".png") ? 0 : 1;

    // The customisation panel: the wings category, model 1 previewed and still locked.
    OpenGarage(s, 0);
    game::GarageManager::Instance()->OpenCustomizationPanel();
    s.Frames(2);
    if (auto* parts = game::CustomizationManager::Instance()) {
      parts->SelectCategory("Wings", "بال ها");
      parts->NextPart();
    }
    s.Frames(40);
    status |= s.Shoot("customization_" + size + ".png") ? 0 : 1;
    return status;
  });
}
