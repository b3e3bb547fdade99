// The controller's part of a revive (the rewind and the price are the RewindRevive's): the lost
// drone back with a full fleet and a free shield. Also the main camera, looked up once.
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

void DroneController::BringBackRevivedDrone() {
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
