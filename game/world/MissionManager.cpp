/*
 * Keeps the target totals and redraws the objective text whenever either number changes. A total
 * of 0 at Start switches on counting by tag, and only then does TargetAppeared recount; a total
 * set in the scene stays fixed.
 */
#include "game/world/MissionManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/save/SaveManager.h"
#include "game/world/FinalTarget.h"

namespace game {

void MissionManager::Reflect(engine::TypeBuilder<MissionManager>& t) {
  t.Field("totalTargetsInLevel", &MissionManager::totalTargetsInLevel)
      .Field("objectiveText", &MissionManager::objectiveText);
}

void MissionManager::Awake() { ClaimInstance(/*keepAcrossScenes=*/false); }

void MissionManager::Start() {
  // A duplicate stops here with countsTargets_ still false, so TargetAppeared does nothing on it
  // either.
  if (!IsInstance()) return;
  if (totalTargetsInLevel == 0) {
    countsTargets_ = true;
    totalTargetsInLevel = static_cast<int32_t>(engine().FindGameObjectsWithTag("Target").size());
  }
  UpdateObjectiveUI();
}

void MissionManager::TargetAppeared() {
  if (!countsTargets_) return;
  totalTargetsInLevel = static_cast<int32_t>(engine().FindGameObjectsWithTag("Target").size());
  UpdateObjectiveUI();
}

bool MissionManager::Count(FinalTarget& target) {
  // Compares by address, so a target that reports its death twice raises the count once.
  for (auto& r : counted_)
    if (r.get() == &target) return false;
  counted_.emplace_back(&target);
  ++destroyedTargetsCount;
  UpdateObjectiveUI();
  return true;
}

void MissionManager::NoteTargetDestroyed(FinalTarget& target) { Count(target); }

void MissionManager::UpdateObjectiveUI() {
  engine::Text* text = objectiveText.get();
  if (!text) return;
  // The total comes first because the string is in visual order: 2 of 5 destroyed is stored with
  // the 5 on the left and read from the right.
  text->SetText(SaveManager::ToPersianNumber(std::to_string(totalTargetsInLevel)) + kOfSeparator +
                SaveManager::ToPersianNumber(std::to_string(destroyedTargetsCount)));
}

}  // namespace game
