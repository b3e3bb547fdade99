#pragma once
// What the save manager announces on the engine's event channel (engine().events()). The save
// sits below every screen: it never calls the top bar, energy, ranks or menus; they subscribe to
// these and show what changed.
#include <cstdint>

namespace game {

// The coin counter should show `shown`; `coins` is the balance. They differ only while the counter
// counts down to the balance after a spend.
struct CoinsChanged {
  int32_t coins = 0;
  int32_t shown = 0;
};

// The diamond counter should show `diamonds`, the balance.
struct DiamondsChanged {
  int32_t diamonds = 0;
};

// The rank display (player level and rank badge) should show these.
struct RankDisplayChanged {
  int32_t playerLevel = 1;
  int32_t rankIndex = 0;
};

// A won mission has been counted and saved: the wins, the level to play next, and the rank
// before and after the win.
struct MissionWonSaved {
  int32_t missionsCompleted = 0;
  int32_t currentPlayingLevel = 0;
  int32_t rankBefore = 0;
  int32_t rankAfter = 0;
};

// The wins have reached a new rank; its promotion ceremony is pending.
struct RankReached {
  int32_t rankIndex = 0;
};

// Saves began to fail (a full disk, a folder that refuses writes): from now on what the player
// wins stays in memory only, until a later save succeeds and holds it all. Once per such stretch.
struct ProgressNotSaved {};

}  // namespace game
