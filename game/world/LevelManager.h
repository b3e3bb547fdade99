#pragma once
// The level list: one button per level, coloured by progress (completed, next to play, locked),
// locked ones showing a padlock, open ones their number in Persian digits. Choosing a level makes
// it current and reloads the game scene, which then spawns it. Rebuilt whenever the scene starts
// or the list is shown again, so it always follows the save.
#include <cstdint>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Color.h"

namespace engine {
class ScrollRect;
}

namespace game {

class LevelSpawner;

class LevelManager : public engine::Component, public engine::SingleInstance<LevelManager> {
 public:
  engine::Ref<engine::GameObject> contentPanel;
  // A button with children "LevelText" (a label) and "LockImage" (the padlock).
  engine::TemplateRef levelButtonPrefab;
  engine::Ref<LevelSpawner> spawner;
  int32_t fallbackTotalLevels = 20;
  engine::Ref<engine::ScrollRect> levelScrollRect;
  engine::Color completedColor{0.8f, 0.8f, 0.8f, 1};
  engine::Color newLevelColor{0.2f, 0.8f, 0.2f, 1};
  engine::Color lockedColor{0.4f, 0.4f, 0.4f, 1};

  static void Reflect(engine::TypeBuilder<LevelManager>& t);

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  void GenerateLevelButtons();
  engine::RoutineHandle ScrollToLevel(int targetLevelIndex, int total);
  void OnLevelClicked(int level);

  // How many buttons the list shows.
  int LevelCount() const;

 private:
  engine::Routine ScrollToLevelRoutine(int targetLevelIndex, int total);
  bool started_ = false;
};

}  // namespace game
