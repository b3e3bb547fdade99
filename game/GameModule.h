#pragma once

namespace game {

// Makes every game component type known to scene data. Idempotent.
void RegisterGameComponents();

}  // namespace game
