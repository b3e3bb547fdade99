// Renders the garage offscreen on the real main scene, for looking at it: every drone model with
// its three body models, every model with its other parts on model 2, an unowned premium model,
// the upgrade panel past its coin steps (diamond prices and "MAX") and the part customisation
// panel with a locked part previewed. Each shot starts from a fresh save and sets up only what
// its name says.
//
// usage: garage_shots [--out DIR] [--size WxH]   (defaults: /tmp/pahpad-garage-shots, 540x960)
#include <string>

#include "game/garage/CustomizationManager.h"
#include "game/garage/GarageManager.h"
#include "game/menus/MenuManager.h"
#include "game/save/SaveManager.h"
#include "tools/shots/OffscreenShots.h"

namespace {

constexpr int kModels = 4;

// A fresh save on level index 3 with 20000 coins and 300 diamonds, the given models owned and
// `drone` chosen; the garage open on it once `prepare` has set up the rest of the save.
template <class Prepare>
void OpenGarage(shots::Shots& s, int drone, int ownedUpTo, Prepare prepare) {
  s.FreshSave();
  auto* save = game::SaveManager::Instance();
  save->coins = 20000;
  save->diamonds = 300;
  for (int id = 1; id <= ownedUpTo; ++id) save->UnlockDrone(id);
  prepare(*save);
  s.Play(drone, 3);
  game::MenuManager::Instance()->OpenPanel(game::MenuManager::kGaragePanel);
  s.Frames(40);
}

// A part model bought and worn, as the customisation panel leaves it.
void Wear(game::SaveManager& save, int drone, const char* category, int index) {
  save.UnlockPart(drone, category, index);
  save.SetEquippedPart(drone, category, index);
}

}  // namespace

int main(int argc, char** argv) {
  return shots::Run(argc, argv, "garage_shots", [](shots::Shots& s) {
    const std::string size = "_" + s.SizeName() + ".png";
    int status = 0;
    auto shoot = [&](const std::string& name) { status |= s.Shoot(name + size) ? 0 : 1; };

    for (int drone = 0; drone < kModels; ++drone) {
      // Each body model on its own, every other part on model 0.
      for (int body = 0; body < 3; ++body) {
        OpenGarage(s, drone, kModels - 1, [&](game::SaveManager& save) { Wear(save, drone, "Body", body); });
        shoot("drone" + std::to_string(drone) + "_body" + std::to_string(body));
      }
      // Every other category on model 2 together, the body on model 0.
      OpenGarage(s, drone, kModels - 1, [&](game::SaveManager& save) {
        for (const char* c : {"Engine", "Head", "Proppler", "Wing-Middle", "Wings", "Flaps"})
          Wear(save, drone, c, 2);
      });
      shoot("drone" + std::to_string(drone) + "_parts2");
    }

    // The unowned premium model, browsed to from the first one (only model 0 owned).
    OpenGarage(s, 0, 0, [](game::SaveManager&) {});
    for (int i = 0; i < kModels - 1; ++i) game::GarageManager::Instance()->NextDrone();
    s.Frames(40);
    shoot("premium_locked");

    // The upgrade panel past the coin steps: Engine at level 4 (45 diamonds next), Battery at 5
    // (95 diamonds next), Armor at 6 ("MAX").
    OpenGarage(s, 0, 0, [](game::SaveManager& save) {
      for (const auto& [attr, level] : {std::pair{"Engine", 4}, {"Battery", 5}, {"Armor", 6}})
        while (save.GetUpgradeLevel(0, attr) < level) save.UpgradeAttribute(0, attr);
    });
    shoot("upgrades_diamonds_max");

    // The customisation panel: the wings category, model 1 previewed and still locked (500 coins).
    OpenGarage(s, 0, 0, [](game::SaveManager&) {});
    game::GarageManager::Instance()->OpenCustomizationPanel();
    s.Frames(2);
    if (auto* parts = game::CustomizationManager::Instance()) {
      parts->SelectCategory("Wings", "بال‌ها");
      parts->NextPart();
    }
    s.Frames(40);
    shoot("customization");
    return status;
  });
}
