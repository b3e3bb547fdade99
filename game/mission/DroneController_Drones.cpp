// The drone model in the scene: spawning the chosen model from its template, wiring its parts
// into the flight code, its upgrades, and its start pose.
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"
#include "game/mission/drones/DroneBody.h"

namespace game {

using engine::GameObject;
using GS = DroneController::GameState;

void DroneController::LoadSelectedDrone() {
  if (!MissionBridge::HasSave()) return;
  // The tutorial always flies drone 0, whatever the player chose.
  SpawnDroneByID(IsTutorialLevel() ? 0 : MissionBridge::SelectedDroneID());
}

// An unknown id keeps the current model. A missing or broken template is found out after the old
// model has gone, so currentActiveBody can be null and its users check for that.
void DroneController::SpawnDroneByID(int id) {
  const DroneData* data = DroneData::Find(allDrones, id);
  if (!data) {
    engine::Log::Warn("no drone model with id ", id, " in the catalogue; the current model stays");
    return;
  }

  GameObject* container = droneModelContainer ? droneModelContainer.get() : &gameObject();
  if (currentActiveBody) {
    // Detached before being destroyed, so the sweep of the container below does not meet it a
    // second time.
    currentActiveBody->transform().SetParent(nullptr, false);
    engine().Destroy(currentActiveBody.get());
  }
  currentActiveBody.reset();
  // Only a dedicated container is swept. Without one the model hangs on the controller's own
  // object, whose other children have to stay.
  if (droneModelContainer) {
    // A copy of the list, because each SetParent(nullptr) takes a child out of the container while
    // the loop runs.
    std::vector<engine::Transform*> children = container->transform().children();
    for (engine::Transform* child : children) {
      child->SetParent(nullptr, false);
      engine().Destroy(&child->gameObject());
    }
  }

  const std::string path = DroneData::kTemplateFolder + data->prefabName;
  GameObject* prototype = nullptr;
  if (engine().assets().TemplateExists(path)) {
    try {
      prototype = engine().assets().LoadTemplate(path);
    } catch (const std::exception& e) {
      engine::Log::Error("drone template ", path, " is broken: ", e.what());
    }
  } else {
    engine::Log::Error("drone template ", path, " is missing");
  }
  if (!prototype) return;

  GameObject* model = engine().Instantiate(*prototype, &container->transform());
  model->transform().SetLocalPositionAndRotation(engine::Vec3(0), engine::Identity());
  currentActiveBody = model;

  // The type flags have to be set first: ApplyUpgrades, the reserve count, the launcher and
  // PlaceOnStartPoint all read them for this model.
  if (DroneBody* body = model->GetComponent<DroneBody>()) {
    isCurrentDroneUCAV = body->isUCAV;
    isCurrentDroneQuadcopter = body->isQuadcopter;
    leftFlap = body->leftFlap;
    rightFlap = body->rightFlap;
    flapAxis = body->flapRotationAxis;
    jetBooster = body->jetBooster;
    jetBoosterVFX = body->jetBoosterVFX;
    damageSmokeVFX = body->damageSmokeVFX;
    rig_->AttachParts({.quadcopter = body->isQuadcopter,
                       .propeller = body->propeller,
                       .propellerAxis = body->propellerSpinAxis,
                       .quadPropellers = body->quadPropellers,
                       .propellerBlurQuad = body->propellerBlurQuad,
                       .quadPropellerBlurQuads = body->quadPropellerBlurQuads,
                       .propellerBlurAxis = body->propellerBlurSpinAxis,
                       .mainEngineVFX = body->mainEngineVFX,
                       .leftWingTrail = body->leftWingTrail,
                       .rightWingTrail = body->rightWingTrail});
    powerUps_->AttachToDrone(body->nitroVFX, body->ShieldSphere());
    currentMissileHitSounds = body->missileHitSounds;
    currentCrashExplosionSounds = body->crashExplosionSounds;
    // The audio sources stay with the controller from drone to drone, so each spawn hands them the
    // model's own clips; a model without a clip leaves the source as it was.
    for (auto [source, clip] : {std::pair{engineAudioSource.get(), &body->engineSound},
                                std::pair{boosterAudioSource.get(), &body->boosterSound}}) {
      if (!source || !*clip) continue;
      source->clip = *clip;
      source->loop = true;
    }
    body->BuildDroneVisuals(id);
  } else {
    // Without a DroneBody the model is treated as a kamikaze drone.
    isCurrentDroneUCAV = isCurrentDroneQuadcopter = false;
  }

  engine::ParticleSystem::StopAllIn(*model);

  ApplyUpgrades(data->baseSpeed);

  // The fleet is filled in the menu states: a UCAV flies alone, the others get baseDronesInLevel
  // plus one with the perk, so 3 becomes 4. The spawn after a loss happens in Exploded and keeps
  // the reduced count.
  if (state() == GS::InMenu || state() == GS::PlayTabSelected) {
    currentReserves =
        isCurrentDroneUCAV ? 1 : baseDronesInLevel + (MissionBridge::HasExtraDronePerk() ? 1 : 0);
    UpdateReservesUI();
  }

  SetActive(kamikazeLauncherObj, !isCurrentDroneUCAV && !isCurrentDroneQuadcopter);
  PlaceOnStartPoint();
}

// Records the pose that FillFuelTank measures from and DeployReserveDroneRoutine returns to. Yaw
// and roll come from the point while its pitch is replaced; without a point the earlier pose
// stays.
void DroneController::PlaceOnStartPoint() {
  GameObject* point = isCurrentDroneUCAV ? ucavRunwayStartPoint.get() : kamikazeStartPoint.get();
  if (!point) return;
  const engine::Vec3 e = point->transform().eulerAngles();
  // The kamikaze drone sits nose-up on the rail; the others stand level.
  const float pitch = (!isCurrentDroneUCAV && !isCurrentDroneQuadcopter) ? -12.818f : 0.0f;
  transform().SetPositionAndRotation(point->transform().position(), engine::Euler(pitch, e.y, e.z));
  startPosition = transform().position();
  startRotation = transform().rotation();
}

void DroneController::ApplyUpgrades(float baseSpd) {
  if (!MissionBridge::HasSave()) return;
  const int droneID = MissionBridge::SelectedDroneID();
  const int e = MissionBridge::GetUpgradeLevel(droneID, "Engine");
  const int a = MissionBridge::GetUpgradeLevel(droneID, "Armor");

  // Level 1 adds nothing. With a base speed of 20, engine level 3 gives 22, but 20.4 for a UCAV;
  // the maneuver speed becomes 10.6 for both.
  baseForwardSpeed = isCurrentDroneUCAV ? baseSpd + (e - 1) * 0.2f : baseSpd + static_cast<float>(e - 1);
  maneuverSpeed = 10 + 0.3f * (e - 1);
  // Measured from the start pose recorded before this spawn places the drone.
  FillFuelTank();
  // From the configured value each time, so repeated spawns do not pile the reduction up.
  dropForce = configuredDropForce_ - 0.05f * (a - 1);
}

}  // namespace game
