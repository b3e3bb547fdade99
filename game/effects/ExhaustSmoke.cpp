/*
 * Each frame carries the flame's state over to the smoke, and does nothing if either system is
 * missing.
 */
#include "game/effects/ExhaustSmoke.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void ExhaustSmoke::Reflect(engine::TypeBuilder<ExhaustSmoke>& t) {
  t.Field("rateShare", &ExhaustSmoke::rateShare);
}

void ExhaustSmoke::Awake() {
  smoke_ = GetComponent<engine::ParticleSystem>();
  const engine::Transform* parent = transform().parent();
  flame_ = parent ? parent->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
}

void ExhaustSmoke::Update() {
  if (!smoke_ || !flame_) return;
  if (flame_->isEmitting()) {
    // Set every frame to follow the throttle: a flame rate of 80 at a share of 0.5 gives 40.
    smoke_->emissionRate = flame_->emissionRate * rateShare;
    if (!smoke_->isEmitting()) smoke_->Play();
  } else if (smoke_->isEmitting()) {
    smoke_->Stop();
  }
}

}  // namespace game
