// The UCAV past its level's orbit point: the controller's part of the orbit (the state, the hidden
// body, the camera handed over); the circle, the aim and the missiles are the UcavOrbit's.
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"

namespace game {

using GS = DroneController::GameState;

void DroneController::EnterOrbit(engine::Vec3 targetCenter) {
  flow_.ChangeTo(GS::Orbiting);
  ucav_->EnterOrbitState(targetCenter);
  MissionBridge::PauseDefense();
  MissionBridge::ClearAllActiveMissiles();
  HideCurrentBody();
  if (jetBoosterVFX) jetBoosterVFX->Stop(true);
  if (cameraFollow) cameraFollow->SetEnabled(false);
}

void DroneController::OrbitFrame() {
  if (!MainCamera()) return;
  ucav_->OrbitingState();
  ConsumeFuel();
  if (state() != GS::Orbiting) return;
  // Spent missiles with a target still standing lose the mission, once the last one has burst.
  if (ucav_->OutOfMissilesWithTargetStanding()) ExplodeDrone(UcavOrbit::kOutOfMissilesReason);
}

}  // namespace game
