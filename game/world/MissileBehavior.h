#pragma once
// One air-defence missile. Flies along its own forward axis and homes on its target with a lead of
// two units, probes two steps ahead for the drone, loses its lock for good (and speeds up) when it
// comes close, and reports a dodge when it falls behind a steering player. It ends on a hit,
// 12 s after launch, or 0.5 s after falling behind.
#include <cstddef>
#include <limits>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// Announced on the engine's event channel when a missile passes the drone while the player
// steers: a dodge, paid by the mission.
struct MissileDodged {
  engine::Vec3 missilePosition;
};

class MissileSpawner;

class MissileBehavior : public engine::Component {
 public:
  static constexpr float LIFETIME = 12;
  static constexpr float BEHIND_LIFETIME = 0.5f;
  static constexpr float MAX_SPEED = 110;
  static constexpr float MAX_TURN_SPEED = 12;
  static constexpr float LEAD_DISTANCE = 2;
  static constexpr float IDLE_LOCK_RADIUS = 1.5f;
  static constexpr float STEERING_THRESHOLD_SQ = 0.05f;

  float baseSpeed = 65;
  float baseTurnSpeed = 5;  // fraction of the remaining turn per second
  float breakLockDistance = 8;
  engine::Ref<engine::GameObject> target;
  bool isLocked = true;
  bool hasDodged = false;
  float currentSpeed = 65;
  float currentTurnSpeed = 5;

  static void Reflect(engine::TypeBuilder<MissileBehavior>& t);

  // Every launch (a fresh instance or a recycled one) starts here.
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SetTarget(engine::GameObject* newTarget) { target = newTarget; }
  // Ends the missile: back to its spawner's pool, or destroyed when it has none.
  void Despawn();
  // Scaled game time at which the missile ends.
  double despawnTime() const { return despawnAt_; }

 private:
  friend class MissileSpawner;
  // Whether the player steers now (false without a mission controller).
  static bool PlayerIsSteering();
  void ReportDodge();

  engine::Ref<MissileSpawner> owner_;
  size_t templateIndex_ = std::numeric_limits<size_t>::max();
  double despawnAt_ = 0;
};

}  // namespace game
