/*
 * Times launches and recycles the missiles they use. Start fills the idle lists, Update runs the
 * timer and calls SpawnMissile, and TakeFromPool reuses an idle object or falls back to
 * MakeMissile. MakeMissile stamps each missile with its owner and template index, which is how a
 * missile that ends finds its way through ReturnToPool to the right list. The idle lists run
 * parallel to missilePrefabs, so reordering the templates at run time would mix up the kinds.
 */
#include "game/world/MissileSpawner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"
#include "game/world/DefenseManager.h"
#include "game/world/MissileBehavior.h"

namespace game {

void MissileSpawner::Reflect(engine::TypeBuilder<MissileSpawner>& t) {
  t.Field("missilePrefabs", &MissileSpawner::missilePrefabs)
      .Field("playerDrone", &MissileSpawner::playerDrone)
      .Field("baseSpawnDistance", &MissileSpawner::baseSpawnDistance)
      .Field("timer", &MissileSpawner::timer);
}

void MissileSpawner::Start() {
  const SaveManager* save = SaveManager::Instance();
  const int level = (save ? save->currentPlayingLevel : 0) + 1;
  const int pool = PoolSizeForLevel(level);
  // A pool size of 0 selects every template, and the minimum covers a scene with fewer templates
  // than the level allows. Level number 4 with five templates prewarms two kinds, six missiles in
  // all.
  const size_t kinds =
      pool == 0 ? missilePrefabs.size() : std::min(static_cast<size_t>(pool), missilePrefabs.size());
  if (idle_.size() < missilePrefabs.size()) idle_.resize(missilePrefabs.size());
  for (size_t i = 0; i < kinds; ++i)
    for (int n = 0; n < PREWARM_PER_KIND; ++n)
      if (engine::GameObject* go = MakeMissile(i, transform().position())) {
        go->SetActive(false);
        idle_[i].push_back(go);
      }
}

void MissileSpawner::Update() {
  if (const DefenseManager* defense = DefenseManager::Instance(); defense && !defense->canShoot) return;
  const SaveManager* save = SaveManager::Instance();
  if (!save) return;
  engine::GameObject* drone = playerDrone.get();
  if (!drone) return;
  const DroneController* controller = drone->GetComponent<DroneController>();
  if (!controller || controller->state() != DroneController::GameState::Flying) return;

  // Reached only past the checks above, so time spent outside flight or with shooting switched off
  // does not bring the next launch closer.
  timer += time().deltaTime;
  const int level = save->currentPlayingLevel + 1;
  if (timer >= CalculateSpawnInterval(level)) {
    SpawnMissile(level);
    // Resets even when SpawnMissile launched nothing, so a missing template costs a full interval
    // instead of a retry every frame.
    timer = 0;
  }
}

float MissileSpawner::CalculateSpawnInterval(int level) {
  if (level < 4) return 3.0f - 0.3f * static_cast<float>(level);
  return std::max(0.85f, 2.1f - 0.08f * static_cast<float>(level - 3));
}

int MissileSpawner::PoolSizeForLevel(int level) {
  if (level == 1 || level == 2) return 1;
  if (level >= 3 && level <= 5) return 2;
  if (level >= 6 && level <= 10) return 3;
  return 0;
}

// Falls linearly from 30 to 5 units: level 25 gives 17.5, and levels from 50 up stay at 5.
float MissileSpawner::LateralSpreadForLevel(int level) {
  return 30.0f - 25.0f * engine::Clamp(static_cast<float>(level) / 50.0f, 0.0f, 1.0f);
}

void MissileSpawner::SpawnMissile(int level) {
  if (missilePrefabs.empty()) return;
  engine::GameObject* drone = playerDrone.get();
  if (!drone) return;

  const int count = static_cast<int>(missilePrefabs.size());
  const int pool = PoolSizeForLevel(level);
  const int choices = pool == 0 ? count : std::min(pool, count);
  const int index = random().Range(0, choices);

  const float spread = LateralSpreadForLevel(level);
  const float dx = random().Range(-spread, spread);
  const float dy = random().Range(-5.0f, 15.0f);
  const engine::Transform& dt = drone->transform();
  const engine::Vec3 dronePos = dt.position();
  // The offset runs along the world's x and y, not the drone's own axes.
  const engine::Vec3 spawnPos = dronePos + dt.forward() * baseSpawnDistance + engine::Vec3(dx, dy, 0);

  engine::GameObject* go = TakeFromPool(static_cast<size_t>(index), spawnPos);
  if (!go) return;
  // The missile flies along its own forward axis and TakeFromPool leaves it unrotated, so it must
  // be aimed here before its first update.
  go->transform().LookAt(dronePos);
  // OnEnable does not touch the target, so a recycled missile carries the one from its last flight
  // until this assignment.
  if (auto* missile = go->GetComponent<MissileBehavior>()) missile->target = drone;
  if (DefenseManager* defense = DefenseManager::Instance()) ++defense->missilesLaunched;
}

engine::GameObject* MissileSpawner::TakeFromPool(size_t templateIndex, engine::Vec3 position) {
  if (idle_.size() < missilePrefabs.size()) idle_.resize(missilePrefabs.size());
  auto& idle = idle_[templateIndex];
  while (!idle.empty()) {
    engine::GameObject* go = idle.back().get();
    idle.pop_back();
    // The entry is already popped, so an object destroyed while idle is dropped from the list for
    // good and the search goes on.
    if (!go || go->IsDestroyRequested()) continue;
    // The pose is set before activation because OnEnable restarts the trails, which must begin at
    // the new position.
    go->transform().SetPositionAndRotation(position, engine::Identity());
    // Re-enabling runs the missile's launch set-up again, as a fresh instance would.
    go->SetActive(true);
    return go;
  }
  return MakeMissile(templateIndex, position);
}

engine::GameObject* MissileSpawner::MakeMissile(size_t templateIndex, engine::Vec3 position) {
  const engine::GameObject* prototype = missilePrefabs[templateIndex].get();
  if (!prototype) {
    engine::Log::WarnOnce("missile-template-" + missilePrefabs[templateIndex].path,
                          "MissileSpawner: no missile template at '", missilePrefabs[templateIndex].path,
                          "'");
    return nullptr;
  }
  engine::GameObject* go = engine().Instantiate(*prototype, position, engine::Identity());
  if (auto* missile = go->GetComponent<MissileBehavior>()) {
    missile->owner_ = this;
    missile->templateIndex_ = templateIndex;
  }
  return go;
}

void MissileSpawner::ReturnToPool(MissileBehavior& missile) {
  // A missile that MakeMissile did not stamp keeps the largest size_t as its index, fails this
  // test and is destroyed instead of indexing past the lists.
  if (missile.templateIndex_ >= idle_.size()) {
    engine().Destroy(&missile.gameObject());
    return;
  }
  missile.gameObject().SetActive(false);
  idle_[missile.templateIndex_].push_back(&missile.gameObject());
}

// Counts list entries, including objects destroyed while idle that TakeFromPool has yet to
// discard.
size_t MissileSpawner::idleCount() const {
  size_t n = 0;
  for (auto& list : idle_) n += list.size();
  return n;
}

}  // namespace game
