/*
 * Fills the speed, fuel and armour bars from the saved upgrade levels of the selected drone
 * whenever the component is enabled.
 */
#include "game/garage/DroneSpecsUI.h"

#include "engine/ui/Slider.h"
#include "game/save/SaveManager.h"

namespace game {

void DroneSpecsUI::Reflect(engine::TypeBuilder<DroneSpecsUI>& t) {
  t.Field("speedBar", &DroneSpecsUI::speedBar)
      .Field("fuelBar", &DroneSpecsUI::fuelBar)
      .Field("armorBar", &DroneSpecsUI::armorBar);
}

void DroneSpecsUI::OnEnable() {
  const SaveManager* save = SaveManager::Instance();
  if (!save) return;
  const int id = save->selectedDroneID;
  // Engine level 2 gives 2 * 5 + 30 = 40; an unset bar is skipped.
  if (speedBar) speedBar->SetValueWithoutNotify(SpeedValue(save->GetUpgradeLevel(id, "Engine")));
  if (fuelBar) fuelBar->SetValueWithoutNotify(FuelValue(save->GetUpgradeLevel(id, "Battery")));
  if (armorBar) armorBar->SetValueWithoutNotify(ArmorValue(save->GetUpgradeLevel(id, "Armor")));
}

}  // namespace game
