#pragma once
// Smoke behind a flame: the particle system on this object emits while the one on its parent (the
// engine's flame, which the flight switches on and off and throttles) emits, at a share of its
// rate, and stops with it so the last of the smoke drifts away.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class ExhaustSmoke : public engine::Component {
 public:
  // Smoke particles per flame particle.
  float rateShare = 0.5f;

  static void Reflect(engine::TypeBuilder<ExhaustSmoke>& t);

  void Awake() override;
  void Update() override;

 private:
  engine::ParticleSystem* flame_ = nullptr;
  engine::ParticleSystem* smoke_ = nullptr;
};

}  // namespace game
