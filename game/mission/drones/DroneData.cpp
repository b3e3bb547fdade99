/*
 * Finds a catalogue record by linear scan; the pointer leads into the caller's vector.
 */
#include "game/mission/drones/DroneData.h"

namespace game {

const DroneData* DroneData::Find(const std::vector<DroneData>& catalogue, int32_t id) {
  for (const DroneData& d : catalogue)
    if (d.droneID == id) return &d;
  return nullptr;
}

}  // namespace game
