/*
 * Moves the main menu between its tab panels and slides the top bar and the tab bar in and out.
 * Start runs one routine that parks the panels, opens the play panel and then either shows the
 * menu at once or plays the intro. Later tab clicks go through OpenPanel, which announces the
 * change, updates the tabs and slides the old and new panels. Movement goes through JuicySlide,
 * and the stored handles let a later slide stop one still running on the same panel or bar.
 */
#include "game/menus/MenuManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/MobileDepthOfField.h"
#include "game/feedback/HapticManager.h"
#include "game/menus/MenuEvents.h"
#include "game/menus/SettingsManager.h"
#include "game/mission/DroneController.h"
#include "game/world/LevelInfoUI.h"

namespace game {

using engine::Vec2;

void MenuManager::Reflect(engine::TypeBuilder<MenuManager>& t) {
  t.Field("panels", &MenuManager::panels)
      .Field("tabButtons", &MenuManager::tabButtons)
      .Field("settingsButton", &MenuManager::settingsButton)
      .Field("bottomTabsRoot", &MenuManager::bottomTabsRoot)
      .Field("bottomTabsHiddenPos", &MenuManager::bottomTabsHiddenPos)
      .Field("playerDrone", &MenuManager::playerDrone)
      .Field("topBarPanel", &MenuManager::topBarPanel)
      .Field("manualPlayButton", &MenuManager::manualPlayButton)
      .Field("slideDuration", &MenuManager::slideDuration)
      .Field("horizontalSlideDistance", &MenuManager::horizontalSlideDistance);
}

float MenuManager::SlideEase(float t, float duration) {
  // A duration of zero or less counts as finished, which also avoids the division.
  if (duration <= 0) return 1;
  const float u = 1 - t / duration;
  // Fast at first, slow at the end: halfway through the time u is 0.5 and the result 1 - 0.125 =
  // 0.875. Past the duration u turns negative and the result would exceed 1, so it is clamped.
  return std::clamp(1 - u * u * u, 0.0f, 1.0f);
}

void MenuManager::Awake() {
  if (!ClaimInstance(false)) return;
  for (size_t i = 0; i < tabButtons.size(); ++i) {
    // Each listener captures its own copy of the number, which serves as both tab index and panel
    // index.
    const int index = static_cast<int>(i);
    if (tabButtons[i]) tabButtons[i]->onClick.AddListener([this, index] { OpenPanel(index); });
  }
}

void MenuManager::Start() {
  if (!playerDrone) playerDrone = DroneController::Instance();
  StartRoutine(StartRoutineBody());
}

engine::RectTransform* MenuManager::PanelRect(int index) const {
  // An index refused by ValidPanel and an entry without a rect both give null, so callers need
  // only one test.
  return ValidPanel(index) ? panels[static_cast<size_t>(index)].panelRect.get() : nullptr;
}

void MenuManager::SetFades(float alpha) {
  for (engine::CanvasGroup* g : fades_) g->alpha = alpha;
}

engine::Routine MenuManager::StartRoutineBody() {
  // Has to be read before anything moves the bar: the intro and every later return of the bar use
  // it as their target.
  if (bottomTabsRoot) bottomTabsVisiblePos = bottomTabsRoot->anchoredPosition;
  slideHandles.assign(panels.size(), {});
  for (const MenuPanel& p : panels) {
    if (!p.panelRect) continue;
    p.panelRect->gameObject().SetActive(false);
    // OpenPanel does not place the first panel it opens, so that panel slides in from this spot.
    p.panelRect->anchoredPosition = Vec2(horizontalSlideDistance, 0);
  }

  OpenPanel(kPlayPanel);
  if (playerDrone) playerDrone->SetPlayTabActive(true);

  fades_.clear();
  engine::GameObject* tapToStart = playerDrone && playerDrone->Hud().launchSite.clickToStartText
                                       ? &playerDrone->Hud().launchSite.clickToStartText->gameObject()
                                       : nullptr;
  for (engine::GameObject* obj : {manualPlayButton.get(), tapToStart}) {
    if (!obj) continue;
    auto* group = obj->GetComponent<engine::CanvasGroup>();
    // The fade works through a CanvasGroup's alpha, so an object that has none is given one.
    if (!group) group = obj->AddComponent<engine::CanvasGroup>();
    fades_.push_back(group);
  }

  // The flag is kept in the engine's run state and not in this component, so a menu created again
  // in the same run skips the intro.
  if (engine().run().Get<MenuRunState>().hasSeenIntro) {
    isCinematicIntroActive = false;
    if (topBarPanel) topBarPanel->anchoredPosition = Vec2(topBarPanel->anchoredPosition.x, 0);
    if (bottomTabsRoot) bottomTabsRoot->anchoredPosition = bottomTabsVisiblePos;
    SetFades(1);
    co_await engine::NextFrame();
    co_return;
  }

  // While this is set RestoreBottomTabsUI does nothing, so a tab opened during the intro cannot
  // bring the bar in early.
  isCinematicIntroActive = true;
  if (topBarPanel) topBarPanel->anchoredPosition = Vec2(topBarPanel->anchoredPosition.x, kTopBarHiddenY);
  if (bottomTabsRoot) bottomTabsRoot->anchoredPosition = Vec2(bottomTabsRoot->anchoredPosition.x, -300);
  SetFades(0);
  if (MobileDepthOfField* dof = MobileDepthOfField::Instance()) dof->SetSettings(1.5f, 0.5f, 2, 1);

  for (int i = 0; i < 3; ++i) co_await engine::NextFrame();
  co_await engine::SecondsRealtime(2);
  if (MobileDepthOfField* dof = MobileDepthOfField::Instance()) dof->TransitionSettings(15, 10, 3, 1, 1.5f);
  co_await engine::SecondsRealtime(1.5);

  isCinematicIntroActive = false;
  if (topBarPanel)
    topBarSlide_ = JuicySlide(topBarPanel.get(), Vec2(topBarPanel->anchoredPosition.x, 0), true);
  if (bottomTabsRoot) tabsSlide_ = JuicySlide(bottomTabsRoot.get(), bottomTabsVisiblePos, true);

  float alpha = 0;
  while (alpha < 1) {
    // Adds real seconds, so the fade takes about one second at any frame rate.
    alpha += time().unscaledDeltaTime;
    SetFades(std::min(alpha, 1.0f));
    if (alpha >= 1) break;
    co_await engine::NextFrame();
  }
  SetFades(1);
  // Set only at the end, so an intro that is cut short plays again. Until then OpenPanel leaves
  // the depth of field alone when it opens the play panel.
  engine().run().Get<MenuRunState>().hasSeenIntro = true;
}

void MenuManager::ShowSelectedLook(engine::Button& button) {
  // Not interactable shows the disabled look: make that the selected picture.
  if (button.spriteState.selectedSprite)
    button.spriteState.disabledSprite = button.spriteState.selectedSprite;
}

void MenuManager::OpenPanel(int panelIndex) {
  // The overlays over the menu (energy details, part customisation, the rank browser) close.
  engine().events().Publish(MenuTabChosen{panelIndex});
  // Going on with the same index would slide one panel both out and in. The overlays have already
  // been told by the event above.
  if (panelIndex == currentOpenPanelIndex) {
    // A tap on the open tab closes the settings panel when it is showing.
    if (SettingsManager* settings = SettingsManager::Instance(); settings && settings->IsPanelOpen())
      settings->CloseSettings();
    return;
  }

  if (MobileDepthOfField* dof = MobileDepthOfField::Instance()) {
    if (panelIndex != kPlayPanel)
      dof->FadeBlur(0, 0.5f);
    else if (engine().run().Get<MenuRunState>().hasSeenIntro)
      dof->TransitionSettings(15, 10, 3, 1, 0.5f);
  }

  // The very first panel of a scene opens silently.
  if (currentOpenPanelIndex != -1)
    if (HapticManager* h = HapticManager::Instance()) h->PlayMenuPanelHaptic();

  if (SettingsManager* settings = SettingsManager::Instance()) settings->CloseSettings();

  const int previous = currentOpenPanelIndex;
  // Changed before MenuPanelOpened is published, so a listener that reads the index finds the new
  // panel.
  currentOpenPanelIndex = panelIndex;

  for (size_t i = 0; i < tabButtons.size(); ++i) {
    engine::Button* tab = tabButtons[i].get();
    if (!tab) continue;
    const bool chosen = static_cast<int>(i) == panelIndex;
    if (chosen) ShowSelectedLook(*tab);
    tab->interactable = !chosen;
  }

  // Higher index: the old panel leaves to the left and the new one comes in from the right.
  const float out =
      previous == -1 || panelIndex > previous ? -horizontalSlideDistance : horizontalSlideDistance;
  // With a slide distance of 1000, going from panel 1 to panel 3 gives out = -1000: panel 1 leaves
  // to x = -1000 and panel 3 starts at x = 1000. Going back swaps the signs.
  if (previous != -1 && ValidPanel(previous)) {
    if (engine::RectTransform* old = PanelRect(previous))
      SlidePanel(previous, Vec2(out, old->anchoredPosition.y), false);
  }
  if (engine::RectTransform* rect = PanelRect(panelIndex)) {
    if (previous != -1) rect->anchoredPosition = Vec2(-out, rect->anchoredPosition.y);
    rect->gameObject().SetActive(true);
    SlidePanel(panelIndex, Vec2(0, 0), true);
  }

  RestoreBottomTabsUI();
  engine().events().Publish(MenuPanelOpened{panelIndex});
  if (playerDrone) playerDrone->SetPlayTabActive(panelIndex == kPlayPanel);
}

void MenuManager::SlidePanel(int index, Vec2 target, bool keepActive) {
  if (!ValidPanel(index)) return;
  // Covers a slide requested before the start routine has sized the list.
  if (slideHandles.size() < panels.size()) slideHandles.resize(panels.size());
  engine::RoutineHandle& slot = slideHandles[static_cast<size_t>(index)];
  // Two slides on one panel would both write its position every frame. Stopping the old one also
  // keeps a leaving slide from switching off a panel that has just been opened again.
  if (slot.IsRunning()) StopRoutine(slot);
  slot = JuicySlide(PanelRect(index), target, keepActive);
}

void MenuManager::ToggleTabsForOverlay(bool isOverlayOpen) {
  // Under an overlay every tab can be tapped, including the current one, whose tap reaches the
  // early branch of OpenPanel that closes the settings. Without an overlay the current tab is
  // locked again.
  for (size_t i = 0; i < tabButtons.size(); ++i)
    if (tabButtons[i])
      tabButtons[i]->interactable = isOverlayOpen || static_cast<int>(i) != currentOpenPanelIndex;
}

void MenuManager::ToggleSettingsVisuals(bool isSettingsOpen) {
  if (settingsButton) {
    ShowSelectedLook(*settingsButton);
    settingsButton->interactable = !isSettingsOpen;
  }
  ToggleTabsForOverlay(isSettingsOpen);
  if (auto* events = engine().GetSystem<engine::EventSystem>()) events->SetSelectedGameObject(nullptr);
}

void MenuManager::HideAllUIForLaunch() {
  // Only a panel other than the play panel is slid out here, and it is switched off when its slide
  // ends.
  if (currentOpenPanelIndex != kPlayPanel && ValidPanel(currentOpenPanelIndex))
    SlidePanel(currentOpenPanelIndex, panels[static_cast<size_t>(currentOpenPanelIndex)].hiddenPosition,
               false);
  SlideBars(false);
  // A reserve drone launches straight from its launch preparation, without the tap that hides the
  // level panel on the first launch: the panel must not stay over the flight.
  if (LevelInfoUI* info = LevelInfoUI::Instance()) info->HideJuicy();
}

void MenuManager::ShowLaunchPrepUI() { SlideBars(false); }

void MenuManager::RestoreBottomTabsUI() {
  if (isCinematicIntroActive || !bottomTabsRoot) return;
  const Vec2 d = bottomTabsRoot->anchoredPosition - bottomTabsVisiblePos;
  // The squared distance is compared, so a bar within 0.00001 units of its place counts as there
  // and no slide is started.
  if (d.x * d.x + d.y * d.y < 1e-10f) return;
  SlideBars(true);
}

void MenuManager::SlideBars(bool visible) {
  if (bottomTabsRoot) {
    if (tabsSlide_.IsRunning()) StopRoutine(tabsSlide_);
    tabsSlide_ = JuicySlide(bottomTabsRoot.get(), visible ? bottomTabsVisiblePos : bottomTabsHiddenPos, true);
  }
  // The top bar goes with the tab bar: the flight's own readouts take the top of the screen.
  if (topBarPanel) {
    if (topBarSlide_.IsRunning()) StopRoutine(topBarSlide_);
    topBarSlide_ = JuicySlide(topBarPanel.get(),
                              Vec2(topBarPanel->anchoredPosition.x, visible ? 0 : kTopBarHiddenY), true);
  }
}

void MenuManager::RestoreActivePanel() {
  engine::RectTransform* rect = PanelRect(currentOpenPanelIndex);
  if (!rect) return;
  // The slide out for a launch ends by switching the panel off, so it has to be made active before
  // it slides back.
  rect->gameObject().SetActive(true);
  SlidePanel(currentOpenPanelIndex, Vec2(0, 0), true);
}

engine::RoutineHandle MenuManager::JuicySlide(engine::RectTransform* rect, Vec2 targetPos, bool keepActive) {
  if (!rect || !isActiveAndEnabled()) {
    // Without a running menu the panel still ends where it was sent.
    if (rect) {
      rect->anchoredPosition = targetPos;
      if (!keepActive) rect->gameObject().SetActive(false);
    }
    return {};
  }
  return StartRoutine(SlideRoutine(rect, targetPos, keepActive));
}

engine::Routine MenuManager::SlideRoutine(engine::Ref<engine::RectTransform> rect, Vec2 target,
                                          bool keepActive) {
  if (!rect) co_return;
  // Starting from the current position lets a slide that replaces another carry on without a jump.
  const Vec2 start = rect->anchoredPosition;
  float t = 0;
  while (t < slideDuration) {
    // Real time: the menu keeps moving over a paused flight (settings opened from the pause panel).
    t += time().unscaledDeltaTime;
    const float k = SlideEase(t, slideDuration);
    // Tested again on every pass, because the rect may be destroyed while the routine waits for
    // the next frame.
    if (!rect) co_return;
    rect->anchoredPosition = start + (target - start) * k;
    co_await engine::NextFrame();
  }
  if (!rect) co_return;
  // Puts the rect exactly on its target. With a duration of 0 the loop is skipped and this line
  // makes the whole move.
  rect->anchoredPosition = target;
  if (!keepActive) rect->gameObject().SetActive(false);
}

}  // namespace game
