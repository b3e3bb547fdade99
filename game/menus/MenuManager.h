#pragma once
// The main menu: full-screen panels that slide in sideways, the tab bar along the bottom that
// switches them, and the top bar. Panel 2 is the play tab, where the scene is the launch site.
// Every other part of the game switches panels, hides the menu for a launch and brings it back
// through here. The first menu start of a run plays a short opening: the bars slide in and the
// focus pulls from near to the drone on its launcher.
#include <cstdint>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Math.h"
#include "game/menus/MenuPanel.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class DroneController;

// What the menu keeps for the run of the app (in the engine's RunState).
struct MenuRunState {
  // The opening has completed in this run.
  bool hasSeenIntro = false;
};

class MenuManager : public engine::Component, public engine::SingleInstance<MenuManager> {
 public:
  static constexpr int kShopPanel = 0;
  static constexpr int kGaragePanel = 1;
  static constexpr int kPlayPanel = 2;
  static constexpr int kChallengesPanel = 3;
  static constexpr int kSettingsPanel = 4;

  bool isCinematicIntroActive = false;
  std::vector<MenuPanel> panels;
  // Tab i opens panel i; bound when the menu starts.
  std::vector<engine::Ref<engine::Button>> tabButtons;
  engine::Ref<engine::Button> settingsButton;
  engine::Ref<engine::RectTransform> bottomTabsRoot;
  engine::Vec2 bottomTabsHiddenPos{0, -300};
  engine::Vec2 bottomTabsVisiblePos{0, 0};
  // Found at start when unset.
  engine::Ref<DroneController> playerDrone;
  engine::Ref<engine::RectTransform> topBarPanel;
  // Faded in at the end of the opening, with the tap-to-start text; optional.
  engine::Ref<engine::GameObject> manualPlayButton;
  float slideDuration = 0.4f;
  float horizontalSlideDistance = 1500;
  int32_t currentOpenPanelIndex = -1;
  std::vector<engine::RoutineHandle> slideHandles;

  static void Reflect(engine::TypeBuilder<MenuManager>& t);

  void Awake() override;
  void Start() override;

  void OpenPanel(int panelIndex);
  void ToggleTabsForOverlay(bool isOverlayOpen);
  void ToggleSettingsVisuals(bool isSettingsOpen);
  bool IsGarageOpen() const { return currentOpenPanelIndex == kGaragePanel; }
  void HideAllUIForLaunch();
  void ShowLaunchPrepUI();
  void RestoreBottomTabsUI();
  void RestoreActivePanel();
  engine::RoutineHandle JuicySlide(engine::RectTransform* rect, engine::Vec2 targetPos, bool keepActive);

  // Ease-out cubic of the menu's slides: 1 - (1 - t/d)^3, clamped to 0..1.
  static float SlideEase(float t, float duration);

 private:
  engine::Routine StartRoutineBody();
  engine::Routine SlideRoutine(engine::Ref<engine::RectTransform> rect, engine::Vec2 target, bool keepActive);
  engine::RectTransform* PanelRect(int index) const;
  bool ValidPanel(int index) const { return index >= 0 && index < static_cast<int>(panels.size()); }
  void SlidePanel(int index, engine::Vec2 target, bool keepActive);
  void ShowSelectedLook(engine::Button& button);
  void SetFades(float alpha);
  // Both bars in or out for a launch (the tab bar to its hidden place, the top bar above the screen).
  void SlideBars(bool visible);
  static constexpr float kTopBarHiddenY = 300;

  std::vector<engine::CanvasGroup*> fades_;
  engine::RoutineHandle topBarSlide_, tabsSlide_;
};

}  // namespace game
