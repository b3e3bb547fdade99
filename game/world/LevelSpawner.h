#pragma once
// Creates the content of the level being played (terrain, scenery, targets) when the main scene
// starts. The level is the save manager's currentPlayingLevel; an index outside the list plays the
// nearest end of it, so a save from a build with more levels still opens on a real level.
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"

namespace engine {
class JsonWriter;
}

namespace game {

// Announced on the engine's event channel when a level's content is made: its target point, which
// sizes the drone's fuel and marks where a drone has flown past everything.
struct LevelTargetPointSpawned {
  engine::GameObject* point;
};

class LevelSpawner : public engine::Component {
 public:
  // One template per level, in level order.
  std::vector<engine::TemplateRef> levelPrefabs;
  // Where, and under which parent, the level is created; the spawner's own object when unset.
  engine::Ref<engine::GameObject> levelSpawnPoint;

  static constexpr const char* kNoLevelsError =
      "فرمانده! هیچ مرحله\u200Cای در آرایه levelPrefabs قرار داده نشده است!";

  // The object of a level template that marks its farthest target.
  static constexpr const char* kTargetPointName = "TargetPoint";

  static void Reflect(engine::TypeBuilder<LevelSpawner>& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The index that plays for a wanted level index: clamped to the templates (0 when none).
  int ResolveIndex(int wanted) const;
  int levelCount() const { return static_cast<int>(levelPrefabs.size()); }

  // The level this scene plays (-1 until spawned) and the instance created for it.
  int spawnedIndex() const { return spawnedIndex_; }
  engine::GameObject* spawnedLevel() const { return spawned_.get(); }

 private:
  void WriteState(engine::JsonWriter& w);

  int spawnedIndex_ = -1;
  engine::Ref<engine::GameObject> spawned_;
  bool writerAdded_ = false;
};

}  // namespace game
