// What a contact of the drone means: an obstacle or a wreck loses the drone, an intact target is
// struck. The loss itself (ExplodeDrone) lives in DroneController_Damage.cpp.
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"
#include "game/world/FinalTarget.h"

namespace game {

using GS = DroneController::GameState;

const char* const DroneController::kObstacleReason =
    "\uFECA\uFEE7\uFE8E\uFEE3 \uFEEA\uFE91 \uFEA9\uFEAD\uFEEE\uFEA7\uFEAE\uFE91 \uFEDE\uFBFF\uFEDF\uFEA9 "
    "\uFEEA\uFE91\n!\uFEA9\uFEAD\uFEED\uFEA7 \uFE96\uFEB4\uFB91\uFEB7 \uFE95\uFE8E\uFBFF\uFEE0\uFEE4\uFECB";
const char* const DroneController::kOutOfFuelObstacleReason =
    "\uFEAA\uFEB7 \uFEE1\uFE8E\uFEE4\uFE97 \uFEA9\uFE8E\uFB59\uFEEC\uFB58 "
    "\uFE96\uFEA7\uFEEE\uFEB3\n!\uFEA9\uFEAD\uFEED\uFEA7 \uFE96\uFEB4\uFB91\uFEB7 "
    "\uFE96\uFBFE\uFEAD\uFEEE\uFEE3\uFE8E\uFEE3";

void DroneController::HandleObstacleCollision(engine::GameObject& other) {
  const GS s = state();
  if (s == GS::Exploded || s == GS::Won) return;
  bool reacts;
  if (isCurrentDroneUCAV)
    reacts = s == GS::Flying || s == GS::OutOfFuel;
  else if (isCurrentDroneQuadcopter)
    reacts = s == GS::Flying || s == GS::OutOfFuel;
  else
    reacts = s == GS::Boosting || s == GS::Flying || s == GS::OutOfFuel;
  if (!reacts) return;
  if (IgnoredByContacts(other)) return;
  if (other.CompareTag("Ground")) {
    // In flight the ground is the hit zones' to report, so the player reads that the drone struck
    // the ground, not an obstacle; an empty drone's fall ends on it.
    if (s == GS::OutOfFuel) ExplodeDrone(kFallReason);
    return;
  }
  FinalTarget* target = other.GetComponentInParent<FinalTarget>();
  if (!target) {
    ExplodeDrone(s == GS::OutOfFuel ? kOutOfFuelObstacleReason : kObstacleReason);
    return;
  }
  if (target->isTargetHit) {
    ExplodeDrone(kDestroyedTargetReason);
    return;
  }
  // An intact target is struck: a kamikaze drone or quadcopter destroys it (and the target reports
  // it); the UCAV flies through and attacks with its missiles instead.
  if (!isCurrentDroneUCAV) target->TakeDamage(target->maxHealth);
}

}  // namespace game
