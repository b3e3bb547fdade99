#include "game/world/LevelSpawner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/save/SaveManager.h"

namespace game {

void LevelSpawner::Reflect(engine::TypeBuilder<LevelSpawner>& t) {
  t.Field("levelPrefabs", &LevelSpawner::levelPrefabs)
      .Field("levelSpawnPoint", &LevelSpawner::levelSpawnPoint);
}

void LevelSpawner::Awake() {
  engine().AddStateWriter("level", [this](engine::JsonWriter& w) { WriteState(w); });
  writerAdded_ = true;
}

void LevelSpawner::OnDestroy() {
  if (writerAdded_) engine().RemoveStateWriter("level");
}

int LevelSpawner::ResolveIndex(int wanted) const {
  if (levelPrefabs.empty()) return 0;
  return std::clamp(wanted, 0, levelCount() - 1);
}

void LevelSpawner::Start() {
  if (levelPrefabs.empty()) {
    engine::Log::Error(kNoLevelsError);
    return;
  }
  const SaveManager* save = SaveManager::Instance();
  const int index = ResolveIndex(save ? save->currentPlayingLevel : 0);
  const engine::TemplateRef& entry = levelPrefabs[static_cast<size_t>(index)];
  engine::GameObject* prototype = nullptr;
  try {
    prototype = entry.path.empty() ? nullptr : entry.get();
  } catch (const engine::DataError& e) {
    // A broken level file must not take the menu and the save down with it.
    engine::Log::Error(e.what());
    return;
  }
  if (!prototype) {
    // A missing file was already reported by the asset loader; the scene runs without content.
    engine::Log::Error("level " + std::to_string(index) + ": no level template '" + entry.path + "'");
    return;
  }
  engine::Transform& parent = levelSpawnPoint ? levelSpawnPoint->transform() : transform();
  spawned_ = engine().Instantiate(*prototype, parent.position(), engine::Quat(1, 0, 0, 0), &parent);
  spawnedIndex_ = index;

  // The level's target point sizes the drone's fuel and marks where a drone has flown past
  // everything; the mission controller starts after the level and reads it then.
  if (engine::Transform* point = spawned_->transform().FindDeep(kTargetPointName))
    engine().events().Publish(LevelTargetPointSpawned{&point->gameObject()});
}

void LevelSpawner::WriteState(engine::JsonWriter& w) {
  w.BeginObject();
  w.Field("index", spawnedIndex_);
  if (spawnedIndex_ >= 0)
    w.Field("template", levelPrefabs[static_cast<size_t>(spawnedIndex_)].path);
  else
    w.Key("template").Null();
  w.EndObject();
}

}  // namespace game
