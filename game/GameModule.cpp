#include "game/GameModule.h"

#include "engine/assets/Reflection.h"
#include "game/effects/MobileDepthOfField.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/JuicyButton.h"
#include "game/menus/LoadingScreenManager.h"
#include "game/menus/LockedButtonHelper.h"
#include "game/menus/MenuManager.h"
#include "game/mission/MissionComponents.h"
#include "game/mission/drones/DronePart.h"
#include "game/save/SaveManager.h"
#include "game/world/DefenseManager.h"
#include "game/world/FinalTarget.h"
#include "game/world/FloatingArrow.h"
#include "game/world/LevelButtonManager.h"
#include "game/world/LevelEnvironment.h"
#include "game/world/LevelInfoUI.h"
#include "game/world/LevelManager.h"
#include "game/world/LevelSpawner.h"
#include "game/world/MissileBehavior.h"
#include "game/world/MissileSpawner.h"
#include "game/world/MissionManager.h"
#include "game/world/PathAnimator.h"

namespace game {

void RegisterGameComponents() {
  // Each subsystem registers its own component types here.
  engine::RegisterComponent<SaveManager>("SaveManager");
  engine::RegisterComponent<AudioManager>("AudioManager");
  engine::RegisterComponent<HapticManager>("HapticManager");
  engine::RegisterComponent<JuicyButton>("JuicyButton");
  RegisterMissionComponents();
  engine::RegisterComponent<DronePart>("DronePart");
  engine::RegisterComponent<DefenseManager>("DefenseManager");
  engine::RegisterComponent<MissileSpawner>("MissileSpawner");
  engine::RegisterComponent<MissileBehavior>("MissileBehavior");
  engine::RegisterComponent<FinalTarget>("FinalTarget");
  engine::RegisterComponent<FloatingArrow>("FloatingArrow");
  engine::RegisterComponent<MissionManager>("MissionManager");
  engine::RegisterComponent<PathAnimator>("PathAnimator");
  engine::RegisterComponent<LevelSpawner>("LevelSpawner");
  engine::RegisterComponent<LevelEnvironment>("LevelEnvironment");
  engine::RegisterComponent<LevelManager>("LevelManager");
  engine::RegisterComponent<LevelButtonManager>("LevelButtonManager");
  engine::RegisterComponent<LevelInfoUI>("LevelInfoUI");
  engine::RegisterComponent<MenuManager>("MenuManager");
  engine::RegisterComponent<LockedButtonHelper>("LockedButtonHelper");
  engine::RegisterComponent<LoadingScreenManager>("LoadingScreenManager");
  engine::RegisterComponent<MobileDepthOfField>("MobileDepthOfField");
}

}  // namespace game
