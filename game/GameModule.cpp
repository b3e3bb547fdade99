#include "game/GameModule.h"

#include "engine/assets/Reflection.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/JuicyButton.h"
#include "game/mission/MissionComponents.h"
#include "game/save/SaveManager.h"

namespace game {

void RegisterGameComponents() {
  // Each subsystem registers its own component types here.
  engine::RegisterComponent<SaveManager>("SaveManager");
  engine::RegisterComponent<AudioManager>("AudioManager");
  engine::RegisterComponent<HapticManager>("HapticManager");
  engine::RegisterComponent<JuicyButton>("JuicyButton");
  RegisterMissionComponents();
}

}  // namespace game
