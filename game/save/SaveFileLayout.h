#pragma once
// The sections of the save file and the keys this game writes into each.
#include <string>

#include "game/save/TextDb.h"

namespace game {

// The digest covers every key and value but no section name, and nothing in "Security": a renamed
// section line, or one that no longer reads as a section line (its entries then fall into the
// section before it), or a damaged key of "Security" still passes it. A file this game wrote holds
// its five first sections and only sections and keys it writes; this says what else a file holds,
// or "" when it holds nothing else.
std::string CheckSaveLayout(const TextDbSecure::TextDb& db);

}  // namespace game
