#pragma once
// The objective counter: how many of the level's targets are destroyed, shown as "destroyed of
// total" in Persian digits. Each dying target notes itself here; the end of the mission stays with
// the mission controller, which judges it from the targets themselves.
#include <cstdint>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class Text;
}

namespace game {

class FinalTarget;

class MissionManager : public engine::Component, public engine::SingleInstance<MissionManager> {
 public:
  // Stored shaped and in visual order ("of"); joined to the digits, never shaped again.
  static constexpr const char* kOfSeparator = " \uFEAF\uFE8D ";

  // 0: counted from the scene's "Target" objects.
  int32_t totalTargetsInLevel = 0;
  int32_t destroyedTargetsCount = 0;
  engine::Ref<engine::Text> objectiveText;

  static void Reflect(engine::TypeBuilder<MissionManager>& t);

  void Awake() override;
  void Start() override;

  // Counts a target that died (once per target) without deciding anything.
  void NoteTargetDestroyed(FinalTarget& target);
  // A target started after this counter (a level built at scene start): recount when counting.
  void TargetAppeared();
  void UpdateObjectiveUI();
  int GetDestroyedCount() const { return destroyedTargetsCount; }

 private:
  bool Count(FinalTarget& target);
  bool countsTargets_ = false;
  std::vector<engine::Ref<FinalTarget>> counted_;
};

}  // namespace game
