/*
 * Ties each component type of the mission to the name by which scene data asks for it.
 */
#include "game/mission/MissionComponents.h"

#include "engine/assets/Reflection.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionHud.h"
#include "game/mission/DroneRig.h"
#include "game/mission/PowerUps.h"
#include "game/mission/RewindRevive.h"
#include "game/mission/UcavOrbit.h"
#include "game/mission/drones/DroneBody.h"
#include "game/mission/drones/PlayerMissile.h"

namespace game {

// The strings are the keys, so renaming a class must leave its string alone or existing scene data
// no longer finds it. A new component needs its header included above, since the template takes
// the type itself.
void RegisterMissionComponents() {
  engine::RegisterComponent<MissionHud>("MissionHud");
  engine::RegisterComponent<PowerUps>("PowerUps");
  engine::RegisterComponent<UcavOrbit>("UcavOrbit");
  engine::RegisterComponent<RewindRevive>("RewindRevive");
  engine::RegisterComponent<DroneRig>("DroneRig");
  engine::RegisterComponent<DroneController>("DroneController");
  engine::RegisterComponent<CameraFollow>("CameraFollow");
  engine::RegisterComponent<DroneBody>("DroneBody");
  engine::RegisterComponent<PlayerMissile>("PlayerMissile");
}

}  // namespace game
