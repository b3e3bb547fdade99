#pragma once
// Launches the air defence's missiles at the player's drone while it flies: one every
// CalculateSpawnInterval seconds of flight, drawn from a pool of templates that widens with the
// level number, appearing ahead of the drone with a lateral spread that narrows with the level.
//
// Missiles are recycled: a missile that ends goes back to the idle list of its template and the
// next launch of that template reuses it, so a long flight allocates nothing once the lists have
// grown to the number of missiles alive at once.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class MissileBehavior;

class MissileSpawner : public engine::Component {
 public:
  // Ordered from the easiest kind: early levels draw from the first entries only.
  std::vector<engine::TemplateRef> missilePrefabs;
  // The drone to shoot at; the object carries the mission controller.
  engine::Ref<engine::GameObject> playerDrone;
  float baseSpawnDistance = 200;
  float timer = 0;

  static void Reflect(engine::TypeBuilder<MissileSpawner>& t);

  // Missiles of each kind the level can launch, made idle when the level loads so that no
  // launch in flight copies a template.
  static constexpr int PREWARM_PER_KIND = 3;

  void Start() override;
  void Update() override;

  // Seconds between launches for a level number (level index + 1).
  static float CalculateSpawnInterval(int level);
  // How many of the first templates a level number may draw from (0: all of them).
  static int PoolSizeForLevel(int level);
  // Lateral half-width of the spawn area for a level number.
  static float LateralSpreadForLevel(int level);
  void SpawnMissile(int level);

  // Called by a missile of this spawner when it ends.
  void ReturnToPool(MissileBehavior& missile);
  // Idle missiles kept for reuse (all templates).
  size_t idleCount() const;

 private:
  engine::GameObject* TakeFromPool(size_t templateIndex, engine::Vec3 position);
  engine::GameObject* MakeMissile(size_t templateIndex, engine::Vec3 position);
  std::vector<std::vector<engine::Ref<engine::GameObject>>> idle_;  // per template index
};

}  // namespace game
