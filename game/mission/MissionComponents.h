#pragma once

namespace game {

// Makes the mission's component types (controller, follow camera, drone bodies) known to scene
// data. Idempotent.
void RegisterMissionComponents();

}  // namespace game
