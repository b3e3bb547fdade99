#pragma once
// The mission's calls into the managers that other subsystems publish through their single
// `Instance` (save, audio, haptics, energy, challenges, menu, level info, depth of field, missile
// defence, tutorial). A call into a manager whose instance does not exist is skipped:
// each function documents what "absent" means for its caller. This is the only quiet skip of the
// mission; its scene references are typed and checked when the scene loads.
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Reflection.h"
#include "engine/math/Math.h"

namespace engine {
class AudioClip;
class Engine;
}  // namespace engine

namespace game {

class DroneController;

class MissionBridge {
 public:
  MissionBridge() = delete;

  // ---- save manager ---------------------------------------------------------------------------
  static bool HasSave();
  // True when a save manager exists and plays level index 0.
  static bool IsTutorialLevel();
  static int CurrentPlayingLevel();  // 0 without a save manager
  static int SelectedDroneID();      // 0 without a save manager
  static bool HasExtraDronePerk();
  static int GetInt(std::string_view section, std::string_view key, int defaultValue);
  static void SetInt(std::string_view section, std::string_view key, int value);
  static void SaveDb();
  static int GetUpgradeLevel(int droneID, std::string_view attr);      // 1 without a save manager
  static int GetEquippedPart(int droneID, std::string_view category);  // 0 without one
  // ASCII digits to Persian digits.
  static std::string ToPersianNumber(std::string_view text);

  // The explosion's vibration, when the haptic service exists.
  static void PlayExplosionHaptic();

  // ---- scene ----------------------------------------------------------------------------------
  // Saves (when a save manager exists) and reloads the active scene by the name it was loaded as.
  static void ReloadActiveScene(engine::Engine& engine);

  // ---- managers of other subsystems -----------------------------------------------------------
  static void FadeToNormalMusic();
  static void FadeToRadioEffect();
  static void PlaySound(const engine::AssetRef<engine::AudioClip>& clip);
  // Energy: nullopt without an energy manager (the launch is free), else whether it paid.
  static std::optional<bool> UseEnergy();
  static void AddChallengeProgress(int missionType, int amount);
  static bool IsCinematicIntroActive();
  // The screens that may cover the mission, for its HUD.
  static bool IsSettingsOpen();
  static bool IsReplaying();
  static bool IsTutorialFilmPlaying();
  static bool IsGarageOpen();
  // The menu panel open now (MenuManager's panel numbers), -1 without a menu.
  static int MenuOpenPanelIndex();
  static void MenuShowLaunchPrepUI();
  // False when there is no menu to open the panel.
  static bool MenuOpenPanel(int index);
  // Opens the settings panel; false when there is none.
  static bool OpenSettings();
  static void MenuHideAllUIForLaunch();
  static void MenuRestoreBottomTabsUI();
  static void LevelInfoHideJuicy();
  static void LevelInfoShowJuicy();
  static void FadeBlur(float targetAlpha, float duration);
  static void TransitionBlur(float distance, float range, float falloff, float alpha, float duration);
  static void ResumeDefense();
  static void ClearAllActiveMissiles();
  // The defence holds its fire.
  static void PauseDefense();
  static void ReplayFinalTutorial();
};

}  // namespace game
