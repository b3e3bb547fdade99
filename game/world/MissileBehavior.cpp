/*
 * Drives a missile's flight frame by frame. OnEnable resets the state of one flight; Update then
 * checks the deadline, probes ahead, moves, and only afterwards steers, so a new heading takes
 * effect on the next frame. Hits and the deadline both end in Despawn, which hands the object to
 * its spawner for reuse. DefenseManager's live list follows enabling and disabling, so idle
 * missiles stay off it.
 */
#include "game/world/MissileBehavior.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/mission/DroneController.h"
#include "game/mission/drones/DronePart.h"
#include "game/save/SaveManager.h"
#include "game/world/DefenseManager.h"
#include "game/world/MissileSpawner.h"

namespace game {

void MissileBehavior::Reflect(engine::TypeBuilder<MissileBehavior>& t) {
  t.Field("baseSpeed", &MissileBehavior::baseSpeed)
      .Field("baseTurnSpeed", &MissileBehavior::baseTurnSpeed)
      .Field("breakLockDistance", &MissileBehavior::breakLockDistance)
      .Field("target", &MissileBehavior::target);
}

void MissileBehavior::OnDisable() {
  if (DefenseManager* defense = DefenseManager::Instance()) defense->RemoveLiveMissile(this);
}

void MissileBehavior::OnEnable() {
  if (DefenseManager* defense = DefenseManager::Instance()) defense->AddLiveMissile(this);
  despawnAt_ = time().time + LIFETIME;
  isLocked = true;
  hasDodged = false;
  const SaveManager* save = SaveManager::Instance();
  const float v = save ? static_cast<float>(save->currentPlayingLevel) : 1.0f;
  // The upper bound rises to baseSpeed when that exceeds MAX_SPEED, which keeps the clamp range
  // from inverting. With the default fields, level index 20 gives speed 85 and turn speed 7.4;
  // speed reaches its cap of 110 at index 45.
  currentSpeed = engine::Clamp(baseSpeed + v, baseSpeed, std::max(baseSpeed, MAX_SPEED));
  currentTurnSpeed =
      engine::Clamp(baseTurnSpeed + 0.12f * v, baseTurnSpeed, std::max(baseTurnSpeed, MAX_TURN_SPEED));
  // A recycled missile must not draw its trail from where it last flew.
  for (auto* trail : gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
    trail->Clear();
    if (trail->playOnAwake) trail->Play();
  }
}

bool MissileBehavior::PlayerIsSteering() {
  const DroneController* c = DroneController::Instance();
  // Compares squared lengths: 0.05 stands for an input vector longer than about 0.22.
  return c && glm::dot(c->inputVector, c->inputVector) > STEERING_THRESHOLD_SQ;
}

void MissileBehavior::Update() {
  if (time().time >= despawnAt_) {
    Despawn();
    return;
  }
  const float dt = time().deltaTime;
  if (dt <= 0) return;
  engine::Transform& tr = transform();
  const float step = currentSpeed * dt;
  const engine::Vec3 forward = tr.forward();

  // Two steps ahead, so a drone about to be passed within this frame is still struck.
  if (engine::RaycastHit hit; engine::Physics::Raycast(engine(), tr.position(), forward, hit, 2 * step)) {
    engine::GameObject& struck = hit.collider->gameObject();
    if (DronePart* part = struck.GetComponent<DronePart>()) {
      part->RegisterMissileHit(hit.point);
      Despawn();
      return;
    }
    if (struck.CompareTag("Player")) {
      DronePart::DamageDrone(DronePart::PartType::Body);
      Despawn();
      return;
    }
    // Terrain and buildings neither stop nor destroy a missile.
  }

  tr.SetPosition(tr.position() + forward * step);

  engine::GameObject* t = target.get();
  // Without a target the missile has still moved this frame and flies straight on until its
  // deadline or a hit.
  if (!t) return;
  const bool steering = PlayerIsSteering();
  const float lockRadius = steering ? breakLockDistance : IDLE_LOCK_RADIUS;
  const engine::Vec3 pos = tr.position();
  const engine::Vec3 targetPos = t->transform().position();
  const engine::Vec3 targetForward = t->transform().forward();
  const float d = engine::Distance(pos, targetPos);
  if (isLocked && d <= lockRadius) {
    isLocked = false;
    // Applied after the launch clamp, so it can exceed MAX_SPEED (110 becomes 165); the cleared
    // lock keeps it from compounding every frame.
    currentSpeed *= 1.5f;
  } else if (isLocked) {
    const engine::Vec3 aim = targetPos + targetForward * LEAD_DISTANCE;
    const engine::Quat look = engine::LookRotation(aim - pos);
    tr.SetRotation(engine::Slerp(tr.rotation(), look, currentTurnSpeed * dt));
  }

  // Measures along the target's forward axis only, so a missile more than one unit behind counts
  // however far to the side it is.
  if (glm::dot(targetForward, pos - targetPos) < -1.0f) {
    if (steering && !hasDodged) {
      hasDodged = true;
      ReportDodge();
    }
    // The minimum keeps the first shortened deadline; a plain assignment would push it back every
    // frame.
    despawnAt_ = std::min(despawnAt_, time().time + BEHIND_LIFETIME);
  }
}

void MissileBehavior::ReportDodge() {
  if (DefenseManager* defense = DefenseManager::Instance()) defense->NoteDodge();
  engine().events().Publish(MissileDodged{transform().position()});
}

void MissileBehavior::Despawn() {
  // A second call in the same flight must not reach the pool, or the object would be listed twice
  // and handed to two launches.
  if (!gameObject().activeSelf() || gameObject().IsDestroyRequested()) return;
  if (MissileSpawner* spawner = owner_.get()) {
    spawner->ReturnToPool(*this);
    return;
  }
  engine().Destroy(&gameObject());
}

}  // namespace game
