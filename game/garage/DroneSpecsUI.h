#pragma once
// A small display of the chosen model's specifications after its upgrades: speed, fuel and armour
// bars, drawn each time it is shown.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"

namespace engine {
class Slider;
}

namespace game {

class DroneSpecsUI : public engine::Component {
 public:
  engine::Ref<engine::Slider> speedBar, fuelBar, armorBar;

  static void Reflect(engine::TypeBuilder<DroneSpecsUI>& t);
  void OnEnable() override;

  // Bar values from upgrade levels, on fixed bases of their own.
  static float SpeedValue(int engineLevel) { return static_cast<float>(engineLevel) * 5 + 30; }
  static float FuelValue(int batteryLevel) { return static_cast<float>(batteryLevel) * 10 + 40; }
  static float ArmorValue(int armorLevel) { return static_cast<float>(armorLevel) * 20 + 100; }
};

}  // namespace game
