#pragma once

#include <string>

namespace game {

// Makes every game component type known to scene data. Idempotent.
void RegisterGameComponents();

// The scene the game is played in: the menu, the launch site and the missions.
inline constexpr const char* kMainSceneName = "MainMenu";
// The managers of the loaded main scene the game cannot run without that it lacks, joined by
// ", "; "" when it has them all.
std::string MissingMainSceneManagers();

}  // namespace game
