// Two second chances that spend no drone of the fleet: the rewind, which plays the last stretch of
// flight backwards when the drone has flown past its target and lets it fly on from there, and the
// revive on the defeat screen, which brings the lost drone back for diamonds with a full fleet and
// a free shield.
#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"
#include "game/save/SaveManager.h"

namespace game {

using GS = DroneController::GameState;

namespace {
// A revived UCAV this close under its cruise height goes straight back to its orbit.
constexpr float kReviveOrbitMargin = 20;
}  // namespace

engine::Camera* DroneController::MainCamera() {
  engine::Camera* cam = mainCamera_.get();
  if (!cam || !cam->isActiveAndEnabled()) mainCamera_ = cam = engine::Camera::Main(engine());
  return cam;
}

void DroneController::RecordRewindData() {
  // Sized when the scene starts; a capacity changed since then takes effect here, once.
  if (rewindDronePoses.capacity() != maxRewindFrames) {
    rewindDronePoses.SetCapacity(maxRewindFrames);
    rewindCamPoses.SetCapacity(maxRewindFrames);
  }
  const engine::Transform& tr = transform();
  rewindDronePoses.Push(tr.position(), tr.rotation());
  if (const engine::Camera* cam = MainCamera()) {
    const engine::Transform& ct = cam->transform();
    rewindCamPoses.Push(ct.position(), ct.rotation());
  }
}

engine::Routine DroneController::PerformRewindRoutine() {
  isRewinding = true;
  if (warningAudioSource && rewindAudioClip) {
    warningAudioSource->clip = rewindAudioClip;
    warningAudioSource->loop = true;
    warningAudioSource->Play();
  }
  const bool hasCamera = MainCamera() != nullptr;
  if (hasCamera && cameraFollow) cameraFollow->SetEnabled(false);

  const int32_t step = std::max(rewindSpeedMultiplier, 1);
  for (int32_t i = rewindDronePoses.size() - 1; i >= 0; i -= step) {
    // A drone lost or a mission won meanwhile ends the playback where it is.
    if (state() == GS::Exploded || state() == GS::Won) break;
    const RewindBuffer::Pose& pose = rewindDronePoses[i];
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    if (engine::Camera* cam = MainCamera(); cam && i < rewindCamPoses.size()) {
      const RewindBuffer::Pose& c = rewindCamPoses[i];
      cam->transform().SetPositionAndRotation(c.position, c.rotation);
    }
    co_await engine::NextFrame();
  }

  if (warningAudioSource) warningAudioSource->Stop();
  if (cameraFollow) cameraFollow->SetEnabled(true);
  rewindDronePoses.Clear();
  rewindCamPoses.Clear();
  isRewinding = false;
  MissionBridge::ReplayFinalTutorial();
}

void DroneController::ReviveWithDiamonds() {
  SaveManager* save = SaveManager::Instance();
  if (!save || !save->SpendDiamonds(currentLevelReviveCost)) return;

  ++currentLevelReviveCost;
  SetActive(endGamePanel, false);
  for (engine::Ref<engine::GameObject>* leftover : {&lastExplosionVFX, &lastCameraVFX, &currentWreckage}) {
    if (engine::GameObject* go = leftover->get()) engine().Destroy(go);
    leftover->reset();
  }

  LoadSelectedDrone();
  hitCount = 0;
  isLeftWingDamaged = isRightWingDamaged = isBodyDamaged = false;
  currentFuel = std::min(maxFuelTime, currentFuel + 0.5f * maxFuelTime);
  hud_->SetFuel(maxFuelTime, currentFuel);

  currentReserves = isCurrentDroneUCAV ? 1 : baseDronesInLevel + (MissionBridge::HasExtraDronePerk() ? 1 : 0);
  UpdateReservesUI();

  inputVector = engine::Vec2(0);
  targetInputVector = engine::Vec2(0);
  isTouching = false;
  currentForwardSpeed = baseForwardSpeed;

  for (auto* p : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) p->Stop(true);
  for (auto* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(true);
  if (damageSmokeVFX) damageSmokeVFX->Stop(false);
  // Back in the air without a launch run: no booster on the fresh model, the gauges on screen.
  SetActive(jetBooster, false);
  missionResult_.clear();

  if (isCurrentDroneUCAV && transform().position().y >= ucav_->OrbitHeight() - kReviveOrbitMargin) {
    flow_.ChangeTo(GS::Orbiting);
    if (cameraFollow) cameraFollow->SetEnabled(false);
    powerUps_->RaiseShield();
    return;
  }
  flow_.ChangeTo(GS::Flying);
  if (cameraFollow) {
    cameraFollow->SetEnabled(true);
    cameraFollow->DisableGlitch();
  }
  powerUps_->RaiseShield();
}

}  // namespace game
