// The autopilot's garage visit between missions: the next model once the coins buy it (then
// flown), else upgrades of the chosen model's engine, battery and armour that the coins pay for.
// Everything is done by tapping the garage's own buttons; diamonds are kept for revives.
#include "app/Autopilot.h"
#include "engine/ui/Button.h"
#include "game/garage/GarageManager.h"
#include "game/garage/UpgradeManager.h"
#include "game/menus/MenuManager.h"
#include "game/save/SaveManager.h"

namespace app {

bool Autopilot::StartGarageVisit() {
  const game::MenuManager* menu = game::MenuManager::Instance();
  const game::SaveManager* save = game::SaveManager::Instance();
  // The tutorial level holds the garage to the first model: nothing to do there.
  if (!menu || !save || save->currentPlayingLevel == 0 || !game::GarageManager::Instance()) return false;
  if (static_cast<size_t>(game::MenuManager::kGaragePanel) >= menu->tabButtons.size()) return false;
  if (!TapButton(menu->tabButtons[game::MenuManager::kGaragePanel].get())) return false;
  inGarage_ = true;
  garageFrames_ = 0;
  return true;
}

bool Autopilot::GarageStep() {
  game::GarageManager* garage = game::GarageManager::Instance();
  const game::SaveManager* save = game::SaveManager::Instance();
  const game::MenuManager* menu = game::MenuManager::Instance();
  if (!garage || !save || !menu || !menu->IsGarageOpen() || garage->allDrones.empty()) {
    inGarage_ = false;
    return false;
  }
  ++garageFrames_;
  SetPhase("garage");
  // The panel slides in, and each tap is given a moment to show its result.
  if (garageFrames_ < 30 || garageFrames_ % 20 != 0) return true;
  if (garageFrames_ > 60 * 20) {
    inGarage_ = false;
    return false;
  }

  // The first coin-priced model not owned yet, once the coins buy it; else the last model owned
  // (the newest bought), to be flown.
  int wanted = -1;
  for (size_t i = 0; i < garage->allDrones.size(); ++i) {
    const game::DroneData& d = garage->allDrones[i];
    if (save->IsDroneUnlocked(d.droneID)) continue;
    if (!d.isPremium && save->coins >= d.price) wanted = static_cast<int>(i);
    break;
  }
  if (wanted < 0)
    for (size_t i = 0; i < garage->allDrones.size(); ++i)
      if (save->IsDroneUnlocked(garage->allDrones[i].droneID)) wanted = static_cast<int>(i);
  if (wanted >= 0) {
    if (garage->currentIndex != wanted) {
      TapButton(garage->currentIndex < wanted ? garage->nextButton.get() : garage->prevButton.get());
      return true;
    }
    if (garage->buyButtonObj && garage->buyButtonObj->activeInHierarchy() &&
        TapButton(garage->buyButtonObj->GetComponent<engine::Button>())) {
      ++shopping_.dronesBought;
      return true;
    }
    if (garage->selectButtonObj && garage->selectButtonObj->activeInHierarchy() &&
        TapButton(garage->selectButtonObj->GetComponent<engine::Button>())) {
      ++shopping_.dronesChosen;
      return true;
    }
  }

  // The cheapest coin-priced step of the model flown, lowest level first.
  if (const game::UpgradeManager* up = game::UpgradeManager::Instance();
      up && garage->IsDisplayedOwned() && garage->IsDisplayedChosen()) {
    engine::Button* buttons[3] = {up->engineBtn.get(), up->fuelBtn.get(), up->armorBtn.get()};
    int best = -1, bestLevel = game::UpgradeManager::MAX_LEVEL;
    for (int i = 0; i < 3; ++i) {
      const int level = save->GetUpgradeLevel(save->selectedDroneID, game::UpgradeManager::kAttributes[i]);
      if (level >= bestLevel || game::UpgradeManager::IsPremiumStep(level)) continue;
      if (save->coins < game::UpgradeManager::PriceOfStep(level)) continue;
      best = i;
      bestLevel = level;
    }
    if (best >= 0 && TapButton(buttons[best])) {
      ++shopping_.upgradesBought;
      return true;
    }
  }
  inGarage_ = false;
  return false;
}

}  // namespace app
