/*
 * Flies a missile straight to a fixed point and deals its blast damage. Launch stores the point,
 * turns the missile towards it and arms Update, which checks each frame's stretch with a ray
 * before moving, so that a fast missile cannot skip a thin volume between two frames. Impact,
 * arrival and an expired lifetime all end in Explode, which takes effect once, centres the blast
 * on the current position and destroys the object.
 */
#include "game/mission/drones/PlayerMissile.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"
#include "game/world/FinalTarget.h"

namespace game {

namespace {
// At the default speed of 120 a frame of 1/60 s covers 2 units, so this is about one step.
constexpr float kArrivalDistance = 2;

// The UCAV's own volumes (and the drone's) never stop its missile: it leaves from inside them.
bool IsOwnSide(const engine::GameObject& go) {
  if (go.CompareTag("Player") || go.CompareTag("UCAVTrigger")) return true;
  const DroneController* ctl = DroneController::Instance();
  // Catches the drone's untagged parts through the hierarchy.
  return ctl && go.transform().IsChildOf(ctl->transform());
}
}  // namespace

void PlayerMissile::Reflect(engine::TypeBuilder<PlayerMissile>& t) {
  t.Field("speed", &PlayerMissile::speed)
      .Field("blastRadius", &PlayerMissile::blastRadius)
      .Field("isPremiumMissile", &PlayerMissile::isPremiumMissile)
      .Field("explosionVFX", &PlayerMissile::explosionVFX)
      .Field("maxLifetime", &PlayerMissile::maxLifetime)
      .Field("explosionLifetime", &PlayerMissile::explosionLifetime);
}

void PlayerMissile::Launch(engine::Vec3 tPos) {
  targetPosition = tPos;
  const engine::Vec3 to = tPos - transform().position();
  // Closer than 0.0001 units (1e-8 squared) there is no usable direction, so the missile keeps its
  // rotation.
  if (glm::dot(to, to) > 1e-8f) transform().SetRotation(engine::LookRotation(to));
  isLaunched = true;
  age_ = 0;
}

void PlayerMissile::Update() {
  if (!isLaunched || exploded_) return;
  const float dt = time().deltaTime;
  // No time has passed, so there is no stretch to test or fly.
  if (dt <= 0) return;
  engine::Transform& tr = transform();
  const engine::Vec3 from = tr.position();
  const engine::Vec3 forward = tr.forward();
  const float step = speed * dt;

  // The first volume on this frame's stretch of flight.
  if (auto* world = engine().GetSystem<engine::PhysicsWorld>()) {
    hits_.clear();
    // All hits are needed, not just the nearest, because the nearest may be an own volume that has
    // to be passed over. The loop picks the smallest distance and relies on no order in the list.
    world->RaycastAll(from, forward, hits_, step);
    const engine::RaycastHit* first = nullptr;
    for (const engine::RaycastHit& h : hits_) {
      engine::GameObject* go = h.gameObject();
      if (!go || IsOwnSide(*go)) continue;
      if (!first || h.distance < first->distance) first = &h;
    }
    if (first) {
      // Moved to the impact first, as Explode reads the blast centre from the transform.
      tr.SetPosition(first->point);
      Explode();
      return;
    }
  }

  // A stretch longer than what is left to the aim point ends on it: at a low frame rate the
  // missile must not step over the point and fly on.
  const float left = engine::Distance(from, targetPosition);
  // At 10 frames per second a step is 12 units; with 9 left, the missile is put on the point and
  // bursts there.
  if (left <= step) {
    tr.SetPosition(targetPosition);
    Explode();
    return;
  }
  tr.SetPosition(from + forward * step);
  age_ += dt;
  if (engine::Distance(tr.position(), targetPosition) < kArrivalDistance || age_ >= maxLifetime) Explode();
}

void PlayerMissile::Explode() {
  if (exploded_) return;
  // Set before any damage is dealt, so a repeated call or a further Update does nothing.
  exploded_ = true;
  const engine::Vec3 at = transform().position();
  if (const engine::GameObject* proto = explosionVFX.path.empty() ? nullptr : explosionVFX.get())
    engine().Destroy(engine().Instantiate(*proto, at, engine::Quat(1, 0, 0, 0)), explosionLifetime);

  if (auto* world = engine().GetSystem<engine::PhysicsWorld>()) {
    blast_.clear();
    world->OverlapSphere(at, blastRadius, blast_);
    for (engine::Collider* c : blast_) {
      FinalTarget* target = c ? c->gameObject().GetComponentInParent<FinalTarget>() : nullptr;
      // Tested for each collider, so a target already marked as hit takes no more from its
      // remaining ones.
      if (!target || target->isTargetHit) continue;
      target->TakeDamage(isPremiumMissile ? target->maxHealth : 0.5f * target->maxHealth);
    }
  }
  MissionBridge::PlayExplosionHaptic();
  engine().Destroy(&gameObject());
}

}  // namespace game
