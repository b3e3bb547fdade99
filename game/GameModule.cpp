#include "game/GameModule.h"

namespace game {

void RegisterGameComponents() {
  // Each subsystem registers its own component types here.
}

}  // namespace game
