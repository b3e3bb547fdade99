/*
 * Fills the mission panel's labels from the save's current level and switches the panel against
 * the flight statistics. Start fills them once the save manager exists; ShowJuicy refreshes them
 * before showing, and HideJuicy changes visibility only.
 */
#include "game/world/LevelInfoUI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/save/SaveManager.h"
#include "game/text/PersianTextEngine.h"

namespace game {

void LevelInfoUI::Reflect(engine::TypeBuilder<LevelInfoUI>& t) {
  t.Field("uiContainer", &LevelInfoUI::uiContainer)
      .Field("levelNumberText", &LevelInfoUI::levelNumberText)
      .Field("locationText", &LevelInfoUI::locationText)
      .Field("newsPanel", &LevelInfoUI::newsPanel)
      .Field("newsTextUI", &LevelInfoUI::newsTextUI)
      .Field("newsTexts", &LevelInfoUI::newsTexts)
      .Field("gameplayStatsPanel", &LevelInfoUI::gameplayStatsPanel)
      .Field("levelLocations", &LevelInfoUI::levelLocations);
}

void LevelInfoUI::Awake() { ClaimInstance(false); }

void LevelInfoUI::Start() { StartRoutine(WaitForSaveRoutine()); }

// Polls once per frame, so the save manager may appear after this component.
engine::Routine LevelInfoUI::WaitForSaveRoutine() {
  while (!SaveManager::Instance()) co_await engine::NextFrame();
  UpdateInfo();
}

namespace {

// An unset object, or one without a Text component, is skipped, so callers need not check.
void SetLabel(engine::GameObject* obj, const std::string& text) {
  if (auto* t = obj ? obj->GetComponent<engine::Text>() : nullptr) t->SetText(text);
}

}  // namespace

void LevelInfoUI::UpdateInfo() {
  const SaveManager* save = SaveManager::Instance();
  if (!save) return;
  const int i = save->currentPlayingLevel;
  SetLabel(levelNumberText,
           SaveManager::ToPersianNumber(std::to_string(i + 1)) + PersianTextEngine::Fix(kMissionWord));
  if (locationText) {
    // With seven places, index 8 shows entry 1 and index -1 shows entry 6: -1 % 7 is -1 in C++,
    // and adding n brings it back into range.
    const int n = static_cast<int>(levelLocations.size());
    // A negative index (a damaged save) still lands on a place.
    SetLabel(locationText,
             PersianTextEngine::Fix(n == 0 ? kUnknownArea
                                           : levelLocations[static_cast<size_t>(((i % n) + n) % n)]));
  }
  if (newsTextUI) {
    // News does not rotate: past the end the last line stays. The empty list is handled apart
    // because clamp needs an upper bound of at least 0.
    const int n = static_cast<int>(newsTexts.size());
    SetLabel(newsTextUI, PersianTextEngine::Fix(
                             n == 0 ? kNoNews : newsTexts[static_cast<size_t>(std::clamp(i, 0, n - 1))]));
  }
}

void LevelInfoUI::SetShown(bool shown) {
  for (engine::GameObject* obj :
       {uiContainer.get(), levelNumberText.get(), locationText.get(), newsPanel.get(), newsTextUI.get()})
    if (obj) obj->SetActive(shown);
  if (gameplayStatsPanel) gameplayStatsPanel->SetActive(!shown);
}

void LevelInfoUI::ShowJuicy() {
  UpdateInfo();
  SetShown(true);
}

void LevelInfoUI::HideJuicy() { SetShown(false); }

}  // namespace game
