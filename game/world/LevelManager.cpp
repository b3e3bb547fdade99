/*
 * Builds a scrolling list of level buttons from the save's progress and starts a level by storing
 * its index and reloading the scene. Start, and later OnEnable, call GenerateLevelButtons, which
 * replaces the buttons and then scrolls to the newest unlocked level. Indices are zero-based; only
 * object names and labels add one.
 */
#include "game/world/LevelManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/save/SaveManager.h"
#include "game/world/LevelButtonManager.h"
#include "game/world/LevelSpawner.h"

namespace game {

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
  t.Field("contentPanel", &LevelManager::contentPanel)
      .Field("levelButtonPrefab", &LevelManager::levelButtonPrefab)
      .Field("spawner", &LevelManager::spawner)
      .Field("fallbackTotalLevels", &LevelManager::fallbackTotalLevels)
      .Field("levelScrollRect", &LevelManager::levelScrollRect)
      .Field("completedColor", &LevelManager::completedColor)
      .Field("newLevelColor", &LevelManager::newLevelColor)
      .Field("lockedColor", &LevelManager::lockedColor);
}

void LevelManager::Awake() { ClaimInstance(false); }

void LevelManager::Start() {
  started_ = true;
  GenerateLevelButtons();
}

// started_ leaves the first build to Start when the object is enabled before it. An empty panel is
// not filled here either.
void LevelManager::OnEnable() {
  // Shown again (the list's panel reopened): progress may have moved since it was built.
  if (started_ && contentPanel && contentPanel->transform().childCount() > 0) GenerateLevelButtons();
}

// An assigned spawner decides even when its list is empty; the fallback serves only when there is
// none, and a negative fallback counts as 0.
int LevelManager::LevelCount() const {
  if (spawner) return spawner->levelCount();
  return std::max(fallbackTotalLevels, 0);
}

namespace {

engine::GameObject* Child(engine::GameObject& root, std::string_view name) {
  engine::Transform* t = root.transform().FindDeep(name);
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

// The loop walks a copy of the child list, so changes to the children cannot disturb it. Old
// buttons go before the level count and template are checked, so if either is missing the list
// ends up empty.
void LevelManager::GenerateLevelButtons() {
  if (!contentPanel) return;
  // Old buttons leave the layout at once; the objects go at the end of the frame.
  for (engine::Transform* child : std::vector<engine::Transform*>(contentPanel->transform().children())) {
    child->gameObject().SetActive(false);
    engine().Destroy(&child->gameObject());
  }

  const int count = LevelCount();
  if (count <= 0) return;
  engine::GameObject* prototype = levelButtonPrefab.path.empty() ? nullptr : levelButtonPrefab.get();
  if (!prototype) return;

  const SaveManager* save = SaveManager::Instance();
  // Without a save manager only level 0 is open.
  const int m = save ? save->maxUnlockedLevel : 0;

  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine().Instantiate(*prototype, &contentPanel->transform());
    go->SetName("Level" + std::to_string(i + 1));
    auto* record = go->GetComponent<LevelButtonManager>();
    if (!record) record = go->AddComponent<LevelButtonManager>();
    record->levelNumber = i;

    auto* button = go->GetComponent<engine::Button>();
    // Drops any listener that came with the template, so a button does only what is added below.
    if (button) button->onClick.RemoveAllListeners();
    // With m = 3, levels 0 to 2 are completed, 3 is the new one and 4 onwards are locked.
    if (auto* image = go->GetComponent<engine::Image>())
      image->color = i < m ? completedColor : i == m ? newLevelColor : lockedColor;

    const bool open = i <= m;
    engine::GameObject* lock = Child(*go, "LockImage");
    engine::GameObject* label = Child(*go, "LevelText");
    if (lock) lock->SetActive(!open);
    if (label) label->SetActive(open);
    if (button) button->interactable = open;
    if (!open) continue;
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr)
      text->SetText(SaveManager::ToPersianNumber(std::to_string(i + 1)));
    // i is captured by value, so each button keeps its own index after the loop moves on.
    if (button) button->onClick.AddListener([this, i] { OnLevelClicked(i); });
  }

  if (levelScrollRect && gameObject().activeInHierarchy()) ScrollToLevel(m, count);
}

engine::RoutineHandle LevelManager::ScrollToLevel(int targetLevelIndex, int total) {
  return StartRoutine(ScrollToLevelRoutine(targetLevelIndex, total));
}

engine::Routine LevelManager::ScrollToLevelRoutine(int targetLevelIndex, int total) {
  // Twice: the new buttons are laid out in the frame after they appear.
  co_await engine::EndOfFrame();
  co_await engine::EndOfFrame();
  // Tested again because the scroll view may have gone during the two waits.
  if (!levelScrollRect) co_return;
  if (engine::Canvas* canvas = levelScrollRect->canvas()) canvas->ForceUpdate();
  // Index 5 of 11 levels gives 5 / 10 = 0.5. A single level divides by 1 instead of 0, and the
  // clamp catches an unlocked index beyond the list.
  const float x = std::clamp(
      static_cast<float>(targetLevelIndex) / static_cast<float>(std::max(total - 1, 1)), 0.0f, 1.0f);
  // The vertical position is mirrored: level 0 gives 1 and the last level 0.
  if (levelScrollRect->horizontal)
    levelScrollRect->SetHorizontalNormalizedPosition(x);
  else
    levelScrollRect->SetVerticalNormalizedPosition(1 - x);
}

// The index must be stored before the reload, because LevelSpawner reads currentPlayingLevel when
// the scene starts.
void LevelManager::OnLevelClicked(int level) {
  if (SaveManager* save = SaveManager::Instance()) {
    save->currentPlayingLevel = level;
    save->SaveAllData();
  }
  engine().scenes().ReloadActiveScene();
}

}  // namespace game
