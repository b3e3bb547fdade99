#pragma once
// Announced once when saves begin to fail (a full disk, a folder that refuses writes): from then
// on what the player wins stays in memory only, until a later save succeeds and holds it all.
namespace game {

struct ProgressNotSaved {};

}  // namespace game
