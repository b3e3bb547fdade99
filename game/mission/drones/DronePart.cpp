/*
 * Turns contacts of one drone zone into game events. Update sweeps a sphere around the zone each
 * frame: ground ends the flight through ExplodeDrone, a target is told it was hit. Missile hits
 * arrive from outside through RegisterMissileHit and become damage through DamageDrone.
 * DroneController supplies the state that decides immunity, and isDestroyed, once set here, stops
 * all further reactions.
 */
#include "game/mission/drones/DronePart.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/effects/EffectPool.h"
#include "game/text/PersianTextEngine.h"
#include "game/world/FinalTarget.h"

namespace game {

// The argument's value is unused; its type selects the overload. The table is built on the first
// call, and the returned reference stays valid afterwards.
const std::vector<std::pair<DronePart::PartType, const char*>>& EnumNamesOf(DronePart::PartType) {
  static const std::vector<std::pair<DronePart::PartType, const char*>> names = {
      {DronePart::PartType::Body, "Body"},
      {DronePart::PartType::LeftWing, "LeftWing"},
      {DronePart::PartType::RightWing, "RightWing"},
  };
  return names;
}

void DronePart::Reflect(engine::TypeBuilder<DronePart>& t) {
  t.Field("partType", &DronePart::partType)
      .Field("collisionRadius", &DronePart::collisionRadius)
      .Field("instantExplosionVFX", &DronePart::instantExplosionVFX)
      .Field("continuousDamageVFX", &DronePart::continuousDamageVFX)
      .Field("immunityTimer", &DronePart::immunityTimer);
}

bool DronePart::IsImmune() const {
  const DroneController* c = DroneController::Instance();
  // With no controller a missile hit still shows its effects, but DamageDrone then has nobody to
  // tell.
  if (!c) return false;
  const GameState s = c->state();
  return (s != GameState::Flying && s != GameState::Orbiting) || immunityTimer > 0;
}

void DronePart::Update() {
  if (isDestroyed) return;
  const DroneController* c = DroneController::Instance();
  if (!c) return;
  const GameState s = c->state();
  // Every entry into free flight (launch, resume, revive) opens half a second of immunity.
  if (s == GameState::Flying && lastState != GameState::Flying) immunityTimer = FLIGHT_IMMUNITY;
  // Must be stored before the immune return below. Otherwise each immune frame would look like a
  // new entry into flight and set the timer back to 0.5, and the immunity would not end.
  lastState = s;
  // Runs down in every state, and already on the frame that set it: with a 0.02 s frame, 0.5
  // becomes 0.48 at once.
  if (immunityTimer > 0) immunityTimer -= time().deltaTime;
  if (IsImmune()) return;

  auto* world = engine().GetSystem<engine::PhysicsWorld>();
  if (!world) return;
  overlaps_.clear();
  world->OverlapSphere(transform().position(), collisionRadius, overlaps_);
  // The first ground or target collider in the query's order decides, and the rest are not looked
  // at.
  for (engine::Collider* col : overlaps_) {
    engine::GameObject& other = col->gameObject();
    if (other.CompareTag("Ground")) {
      RegisterGroundHit();
      return;
    }
    // The collider may sit on a child of the target, hence the search upwards. An object that only
    // carries the tag still spends the zone, though nothing is triggered on it.
    FinalTarget* target = other.GetComponentInParent<FinalTarget>();
    if (target || other.CompareTag("Target")) {
      if (target) target->ManualTriggerHit();
      isDestroyed = true;
      return;
    }
  }
}

void DronePart::RegisterGroundHit() {
  if (isDestroyed || IsImmune()) return;
  // Set before the controller is called, so a second ground hit raised during the explosion
  // returns at once.
  isDestroyed = true;
  if (engine::GameObject* fx =
          SpawnEffect(instantExplosionVFX, transform().position(), engine::Identity(), nullptr))
    EffectPool::Despawn(engine(), fx, GROUND_VFX_LIFETIME);
  if (DroneController* c = DroneController::Instance())
    c->ExplodeDrone(PersianTextEngine::Fix(kGroundReason));
}

// Does not spend the zone: each further missile bursts and damages again. The lasting damage
// effect is started only if none is active, and it is parented to the zone so that it moves along.
void DronePart::RegisterMissileHit(engine::Vec3 hitPoint) {
  if (isDestroyed || IsImmune()) return;
  if (engine::GameObject* fx = SpawnEffect(instantExplosionVFX, hitPoint, engine::Identity(), nullptr))
    EffectPool::Despawn(engine(), fx, HIT_VFX_LIFETIME);
  if (continuousDamageVFX && !activeDamageVFX)
    activeDamageVFX =
        SpawnEffect(continuousDamageVFX, transform().position(), transform().rotation(), &transform());
  DamageDrone(partType);
}

void DronePart::DamageDrone(PartType part) {
  if (DroneController* c = DroneController::Instance()) c->TakeDamage(part);
}

engine::GameObject* DronePart::SpawnEffect(const engine::TemplateRef& effect, engine::Vec3 at,
                                           engine::Quat rotation, engine::Transform* parent) {
  return EffectPool::Spawn(engine(), effect, at, rotation, parent);
}

}  // namespace game
