// Losing drones: hits on the drone's zones, what a contact means (a crash, a strike on an intact
// target, a flight into a wreck), the destruction of the drone with its wreck and explosions, and
// the reserve fleet: the next drone on the start point 2.5 s after a loss, the defeat screen after
// the last one, and the tutorial level's restart.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/effects/EffectPool.h"
#include "game/feedback/HapticManager.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"
#include "game/mission/drones/DronePart.h"
#include "game/world/FinalTarget.h"

namespace game {

using GS = DroneController::GameState;
using engine::GameObject;
using engine::Vec3;

const char* const DroneController::kDestructionReason =
    "\uFEA9\uFE8E\uFB59\uFEEC\uFB58 \uFEE5\uFEAA\uFEB7 \uFBFD\uFEB7\uFEFC\uFE98\uFEE3 "
    "\uFEDE\uFBFF\uFEDF\uFEA9 "
    "\uFEEA\uFE91\n!\uFEA9\uFEAD\uFEEE\uFEA7 \uFE96\uFEB4\uFB91\uFEB7 \uFE95\uFE8E\uFBFF\uFEE0\uFEE4\uFECB";
const char* const DroneController::kDestroyedTargetReason =
    "\uFEE9\uFEAA\uFEB7 \uFEE1\uFEAA\uFEEC\uFEE8\uFEE3 \uFED1\uFEAA\uFEEB \uFE8E\uFE91 "
    "\uFEA9\uFEAD\uFEEE\uFEA7\uFEAE\uFE91 "
    "\uFEDE\uFBFF\uFEDF\uFEA9 \uFEEA\uFE91\n!\uFEA9\uFEAD\uFEEE\uFEA7 \uFE96\uFEB4\uFB91\uFEB7 "
    "\uFE95\uFE8E\uFBFF\uFEE0\uFEE4\uFECB";

namespace {

constexpr float kReserveDelay = 2.5f;
constexpr float kTutorialRestartDelay = 2;
constexpr float kCameraExplosionDistance = 1.5f;
// Multiplied by the hit count: 0.2 on the first hit, 0.4 on the second and 0.6 on the third, which
// loses the drone.
constexpr float kGlitchPerHit = 0.2f;

}  // namespace

// An absorbed hit returns before anything is counted, so it brings no damage step, sound or
// glitch.
void DroneController::TakeDamage(DronePartType hitPart) {
  if (powerUps_->AbsorbHit()) return;
  ++hitCount;
  MissionBridge::PlayExplosionHaptic();
  if (!currentMissileHitSounds.empty())
    MissionBridge::PlaySound(currentMissileHitSounds[static_cast<size_t>(
        random().Range(0, static_cast<int>(currentMissileHitSounds.size())))]);
  GlitchCamera(static_cast<float>(hitCount) * kGlitchPerHit);

  // Two hits are survived; the third goes to ExplodeDrone and returns, so it sets no damage flag
  // and starts no smoke.
  if (hitCount > 2) {
    ExplodeDrone(kDestructionReason);
    return;
  }
  PlayCommanderVoice(commanderDamageVoices);
  // The zone does not change the limit: three hits on one wing lose the drone just as hits on
  // three zones do.
  switch (hitPart) {
    case DronePartType::Body:
      isBodyDamaged = true;
      break;
    case DronePartType::LeftWing:
      isLeftWingDamaged = true;
      break;
    case DronePartType::RightWing:
      isRightWingDamaged = true;
      break;
  }
  if (damageSmokeVFX && !damageSmokeVFX->isEmitting()) damageSmokeVFX->Play();
}

void DroneController::OnCollisionEnter(const engine::Contact& contact) {
  if (contact.otherObject) HandleObstacleCollision(*contact.otherObject);
}

void DroneController::OnTriggerEnter(const engine::Contact& contact) {
  if (contact.otherObject) HandleObstacleCollision(*contact.otherObject);
}

// The guard and the change to Exploded below make a loss count once; without them, several
// contacts at the same moment would each take a drone from the fleet. The state therefore changes
// before the clean-up.
void DroneController::ExplodeDrone(const std::string& reasonMessage) {
  if (state() == GS::Exploded || state() == GS::Won) return;
  if (cameraFollow) cameraFollow->PlayCameraLensExplosion();
  engine().time().timeScale = 1;
  flow_.ChangeTo(GS::Exploded);
  lastLossReason = reasonMessage;

  EndCurrentDrone();
  PlayCommanderVoice(commanderFailVoices);
  MissionBridge::PlayExplosionHaptic();

  const engine::Camera* cam = engine::Camera::Main(engine());
  PlayRandomCrashSound(cam ? cam->transform().position() : transform().position());

  const Vec3 at = transform().position();
  const DronePart* part =
      currentActiveBody ? currentActiveBody->GetComponentInChildren<DronePart>(true) : nullptr;
  if (part) lastExplosionVFX = EffectPool::Spawn(engine(), part->instantExplosionVFX, at, engine::Identity());

  // Without a save the wreck of drone 1 is used. The first entry with the id ends the search, even
  // when it names no prefab.
  const int selected = MissionBridge::HasSave() ? MissionBridge::SelectedDroneID() : 1;
  for (const WreckageMapping& w : droneWreckages) {
    if (w.droneID != selected) continue;
    if (const GameObject* prototype = w.burntPrefab.path.empty() ? nullptr : w.burntPrefab.get())
      currentWreckage = EffectPool::Spawn(engine(), w.burntPrefab, at, prototype->transform().rotation());
    break;
  }

  // Parented to the camera, so the burst keeps its place 1.5 units ahead of the lens while the
  // camera moves.
  if (cam) {
    engine::Transform& ct = cam->gameObject().transform();
    lastCameraVFX =
        EffectPool::Spawn(engine(), cameraTransitionExplosionVFX,
                          ct.position() + ct.forward() * kCameraExplosionDistance, ct.rotation(), &ct);
  }

  HideCurrentBody();

  // A loss in the tutorial leaves the reserve count untouched and restarts the level after 2 s.
  if (IsTutorialLevel()) {
    if (isActiveAndEnabled()) StartRoutine(RestartTutorialDelay());
    return;
  }
  LoseDroneFromFleet(reasonMessage);
}

// Shared by ExplodeDrone, IntermediateTargetHit and MissionAccomplished, each of which changes the
// state first. It ends sound, effects and defense but leaves the body visible; hiding that is a
// separate step.
void DroneController::EndCurrentDrone() {
  // The power-ups end with the drone.
  powerUps_->EndWithDrone();
  if (cameraFollow) cameraFollow->DisableGlitch();

  MissionBridge::PauseDefense();
  MissionBridge::ClearAllActiveMissiles();

  hud_->ClearSpeed();
  engineAudioSource->Stop();
  boosterAudioSource->Stop();
  warningAudioSource->Stop();

  if (damageSmokeVFX) damageSmokeVFX->Stop(false);
  if (jetBoosterVFX) jetBoosterVFX->Stop(true);
  rig_->StopExhaust();
  SetActive(jetBooster, false);
  isTouching = false;
}

// Switches off renderers and nothing else: the body object lives until SpawnDroneByID replaces it,
// so its parts can still be looked up.
void DroneController::HideCurrentBody() {
  // The drone vanishes where it is; the controller object stays for the next drone.
  if (!currentActiveBody) return;
  for (auto* r : currentActiveBody->GetComponentsInChildren<engine::MeshRenderer>()) r->SetEnabled(false);
}

// Needs baseForwardSpeed and startPosition to be set already, and a speed above zero, since it
// divides by it.
void DroneController::FillFuelTank() {
  const int battery = MissionBridge::GetUpgradeLevel(MissionBridge::SelectedDroneID(), "Battery");
  const float distance =
      finalTarget ? engine::Distance(startPosition, finalTarget->transform().position()) : 400.0f;
  // Flight time to the target plus 1.5 s in hand and 0.5 s for each battery level above 1: 400
  // units at speed 20 with battery 3 give 20 + 1.5 + 1 = 22.5 s.
  maxFuelTime = currentFuel = distance / baseForwardSpeed + 1.5f + 0.5f * static_cast<float>(battery - 1);
  hud_->SetFuel(maxFuelTime, currentFuel);
}

// currentReserves includes the drone just lost. Starting from 3, the first loss leaves 2 and the
// second leaves 1, each deploying another drone; the third sets 0 and ends in defeat. A UCAV
// starts with 1, so its first loss is the defeat.
void DroneController::LoseDroneFromFleet(const std::string& defeatReason) {
  if (currentReserves > 1) {
    --currentReserves;
    UpdateReservesUI();
    if (isActiveAndEnabled()) StartRoutine(DeployReserveDroneRoutine());
    return;
  }
  currentReserves = 0;
  UpdateReservesUI();
  MissionBridge::SaveDb();
  ShowDefeatUI(defeatReason);
}

engine::Routine DroneController::RestartTutorialDelay() {
  co_await engine::Seconds(kTutorialRestartDelay);
  RestartLevel();
}

// LoadSelectedDrone has to run before the change to InMenu at the end: in that state it would
// refill currentReserves and undo the loss.
engine::Routine DroneController::DeployReserveDroneRoutine() {
  co_await engine::Seconds(kReserveDelay);

  engine().time().timeScale = 1;
  for (engine::Ref<GameObject>* leftover :
       {&lastExplosionVFX, &lastCameraVFX, &lastDetachedBooster, &currentWreckage}) {
    EffectPool::Despawn(engine(), leftover->get());
    leftover->reset();
  }
  hud_->ClearOutOfFuelText();

  // A fresh model with its upgrades; the fleet is not refilled in Exploded.
  LoadSelectedDrone();

  transform().SetPositionAndRotation(startPosition, startRotation);
  if (launcherSled) launcherSled->transform().SetLocalPosition(startSledLocalPos);
  isOffRail = false;
  hitCount = 0;
  isLeftWingDamaged = isRightWingDamaged = isBodyDamaged = false;
  engine::ParticleSystem::StopAllIn(gameObject());
  // Filled again, because LoadSelectedDrone computed the fuel before PlaceOnStartPoint recorded
  // the new start pose.
  if (MissionBridge::HasSave()) FillFuelTank();

  currentBoostTimer = maxBoostTime;
  isTouching = false;
  inputVector = engine::Vec2(0);
  targetInputVector = engine::Vec2(0);
  currentForwardSpeed = 0;
  bobbingTimer = 0;

  if (cameraFollow) {
    cameraFollow->SetEnabled(true);
    cameraFollow->DisableGlitch();
  }

  // With the fleet no longer complete the play tab goes straight on to the launch preparation.
  flow_.ChangeTo(GS::InMenu);
  SetPlayTabActive(true);
}

}  // namespace game
