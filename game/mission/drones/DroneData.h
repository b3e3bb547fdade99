#pragma once
// One drone model of the catalogue: what the garage shows and sells, and what the flight code
// starts from before upgrades. Texts are stored already shaped (visual order) and shown as stored.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"

namespace game {

struct DroneData {
  int32_t droneID = 0;
  std::string droneName;
  // Part categories the customisation screen offers for this model ("Body", "Wings", "Flaps"...).
  std::vector<std::string> customizableCategories;
  std::string description;
  // Sprite path of the flag the garage shows.
  std::string countryFlag;
  bool isPremium = false;  // priced in diamonds instead of coins
  int32_t price = 0;
  float baseSpeed = 30;  // cruise speed before upgrades, units per second
  // Bar values of the garage; flight does not read them.
  float baseFuel = 0;
  float baseArmor = 0;
  // The model's template is kTemplateFolder + prefabName.
  std::string prefabName;
  static constexpr const char* kTemplateFolder = "Drones/";

  static void Reflect(engine::RecordBuilder<DroneData>& b) {
    b.Field("droneID", &DroneData::droneID)
        .Field("droneName", &DroneData::droneName)
        .Field("customizableCategories", &DroneData::customizableCategories)
        .Field("description", &DroneData::description)
        .Field("countryFlag", &DroneData::countryFlag)
        .Field("isPremium", &DroneData::isPremium)
        .Field("price", &DroneData::price)
        .Field("baseSpeed", &DroneData::baseSpeed)
        .Field("baseFuel", &DroneData::baseFuel)
        .Field("baseArmor", &DroneData::baseArmor)
        .Field("prefabName", &DroneData::prefabName);
  }

  // The record with that id, or nullptr.
  static const DroneData* Find(const std::vector<DroneData>& catalogue, int32_t id);
};

}  // namespace game
