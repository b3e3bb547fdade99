#pragma once
// A hit zone of a drone model (body, left wing, right wing). Missiles strike it; each frame it
// looks around itself for the ground and for targets. A zone that struck the ground or a target is
// spent and no longer reacts; for half a second after each entry into free flight, and whenever
// the drone is not flying, it ignores everything.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/mission/DroneController.h"

namespace engine {
class Collider;
}

namespace game {

// Declared ahead in DroneController.h, whose TakeDamage takes it.
enum class DronePartType : int32_t { Body = 0, LeftWing = 1, RightWing = 2 };

class DronePart : public engine::Component {
 public:
  using PartType = DronePartType;
  using GameState = DroneController::GameState;

  static constexpr float FLIGHT_IMMUNITY = 0.5f;
  static constexpr float GROUND_VFX_LIFETIME = 3;
  static constexpr float HIT_VFX_LIFETIME = 2.5f;
  // Logical order; shaped before it is handed to the controller.
  static constexpr const char* kGroundReason = "برخورد با زمین!";

  PartType partType = PartType::Body;
  float collisionRadius = 0.5f;
  engine::TemplateRef instantExplosionVFX;
  engine::TemplateRef continuousDamageVFX;
  engine::Ref<engine::GameObject> activeDamageVFX;
  bool isDestroyed = false;
  float immunityTimer = 1;
  GameState lastState = GameState::InMenu;

  static void Reflect(engine::TypeBuilder<DronePart>& t);

  void Update() override;

  bool IsImmune() const;
  void RegisterMissileHit(engine::Vec3 hitPoint);
  void RegisterGroundHit();

  // The one way a hit reaches the mission controller (skipped without one).
  static void DamageDrone(PartType part);

 private:
  engine::GameObject* SpawnEffect(const engine::TemplateRef& effect, engine::Vec3 at, engine::Quat rotation,
                                  engine::Transform* parent);
  std::vector<engine::Collider*> overlaps_;  // reused every frame
};

const std::vector<std::pair<DronePart::PartType, const char*>>& EnumNamesOf(DronePart::PartType);

}  // namespace game
