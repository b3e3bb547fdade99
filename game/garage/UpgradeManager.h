#pragma once
// The garage's upgrade panel: engine (speed), battery (fuel) and armour of the model on display,
// each from level 1 to 6, with a bar and a price button that sells the next level (three steps for
// coins, the last two for diamonds). Levels are stored per model by the save manager; the flight
// reads them when the drone is spawned. Each attribute also shows its level as six pips and what
// the next level adds.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class Button;
class GameObject;
class JsonWriter;
class Slider;
class Sprite;
class Text;
}  // namespace engine

namespace game {

struct DroneData;

class UpgradeManager : public engine::Component, public engine::SingleInstance<UpgradeManager> {
 public:
  static constexpr int32_t MAX_UPGRADES = 5;
  static constexpr int32_t MAX_LEVEL = 6;
  static constexpr const char* kMaxText = "MAX";
  static constexpr const char* kAttributes[3] = {"Engine", "Battery", "Armor"};

  // ---- settings (scene data) ------------------------------------------------------------------
  engine::Ref<engine::Slider> speedSlider, fuelSlider, armorSlider;
  engine::Ref<engine::Text> enginePriceText, fuelPriceText, armorPriceText;
  engine::Ref<engine::Button> engineBtn, fuelBtn, armorBtn;
  // Optional: six pips per attribute (the images under each object, in level order), lit up to its
  // level, and the line that tells what the next level adds.
  engine::Ref<engine::GameObject> enginePips, fuelPips, armorPips;
  engine::AssetRef<engine::Sprite> pipLitSprite, pipUnlitSprite;
  engine::Ref<engine::Text> engineNextText, fuelNextText, armorNextText;

  // What one level adds: speed, fuel, armour.
  static constexpr float kSpeedPerLevel = 5, kFuelPerLevel = 10, kArmorPerLevel = 20;
  // "سرعت", "سوخت", "زره": the word after the gain, in logical order.
  static constexpr const char* kGainWords[3] = {"سرعت", "سوخت", "زره"};

  // ---- state ----------------------------------------------------------------------------------
  int32_t activeDroneID = 0;

  static void Reflect(engine::TypeBuilder<UpgradeManager>& t);

  void Awake() override;

  void RefreshUpgradesUI(const DroneData* currentDroneData, bool isOwnedAndSelected);
  void UpgradeEngine() { ProcessUpgrade("Engine"); }
  void UpgradeBattery() { ProcessUpgrade("Battery"); }
  void UpgradeArmor() { ProcessUpgrade("Armor"); }
  void ProcessUpgrade(std::string_view type);
  void UpdatePriceText(engine::Text* txt, engine::Button* btn, int32_t currentLevel, bool isOwnedAndSelected);
  void PlayErrorSound();
  // The next level's gain for the attribute (0 engine, 1 battery, 2 armour) at this level, as shown:
  // "+۵ سرعت" read right to left from the word; empty at the top level.
  static std::string NextLevelText(int attribute, int32_t currentLevel);

  // Price of the step from this level (levels 1 to 5), 0 for any other level.
  static int32_t PriceOfStep(int32_t currentLevel);
  // The steps from levels 4 and 5 are paid in diamonds.
  static bool IsPremiumStep(int32_t currentLevel) { return currentLevel > 3; }

  void WriteState(engine::JsonWriter& w) const;
};

}  // namespace game
