#include "game/GameModule.h"

#include "engine/assets/Reflection.h"
#include "game/save/SaveManager.h"

namespace game {

void RegisterGameComponents() {
  // Each subsystem registers its own component types here.
  engine::RegisterComponent<SaveManager>("SaveManager");
}

}  // namespace game
