// Losing a drone: the sweep's obstacle rule and the common end of every loss as far as the
// flight is concerned. Wreckage, hits on the drone's zones, the reserve fleet and the defeat
// screen build on ExplodeDrone and read lastLossReason.
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"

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
  const GS s = currentState;
  if (s == GS::Exploded || s == GS::Won) return;
  bool reacts;
  if (isCurrentDroneUCAV)
    reacts = s == GS::Flying || s == GS::OutOfFuel;
  else if (isCurrentDroneQuadcopter)
    reacts = s == GS::Flying || s == GS::OutOfFuel;
  else
    reacts = s == GS::Boosting || s == GS::Flying || s == GS::OutOfFuel;
  if (!reacts) return;
  if (other.CompareTag("UCAVTrigger") || other.CompareTag("Missile") || other.CompareTag("Player")) return;
  // Targets are struck, not crashed into; the target rules decide what a strike does.
  if (MissionBridge::IsTargetObject(other)) return;
  ExplodeDrone(s == GS::OutOfFuel ? kOutOfFuelObstacleReason : kObstacleReason);
}

void DroneController::ExplodeDrone(const std::string& reasonMessage) {
  if (currentState == GS::Exploded || currentState == GS::Won) return;
  if (cameraFollow) cameraFollow->PlayCameraLensExplosion();
  engine().time().timeScale = 1;
  currentState = GS::Exploded;
  lastLossReason = reasonMessage;

  SetActive(ucavCombatUI, false);
  if (cameraFollow) cameraFollow->DisableGlitch();
  PlayCommanderVoice(commanderFailVoices);
  MissionBridge::SetDefenseCanShoot(false);
  MissionBridge::ClearAllActiveMissiles();

  SetActive(instructionText, false);
  SetActive(boostSlider, false);
  SetActive(fuelSlider, false);
  MissionBridge::SetText(speedText, "");
  MissionBridge::Stop(engineAudioSource);
  MissionBridge::Stop(boosterAudioSource);
  MissionBridge::Stop(warningAudioSource);
  SetActive(warningSirenImage, false);

  if (!currentCrashExplosionSounds.empty()) {
    const auto& clip = currentCrashExplosionSounds[static_cast<size_t>(
        random().Range(0, static_cast<int>(currentCrashExplosionSounds.size())))];
    const engine::Vec3 at = cameraFollow ? cameraFollow->transform().position() : transform().position();
    MissionBridge::PlayClipAtPoint(engine(), clip, at);
  }

  MissionBridge::ParticleStop(damageSmokeVFX, false);
  MissionBridge::ParticleStop(jetBoosterVFX, true);
  MissionBridge::ParticleStop(mainEngineVFX, true);
  SetActive(jetBooster, false);
  // The drone vanishes where it is; the controller object stays for the next drone.
  if (currentActiveBody) MissionBridge::HideMeshes(*currentActiveBody);
}

}  // namespace game
