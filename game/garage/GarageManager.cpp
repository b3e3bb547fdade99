/*
 * Runs the garage screen, where the player steps through the drone catalogue, buys or selects a
 * drone and opens its part customisation. Next, previous, buy and select clicks change
 * currentIndex or the save and then go through UpdateGarageUI, which redraws the screen and spawns
 * the displayed drone from those two. Browsing moves currentIndex alone; the saved choice changes
 * in OnSelectClicked, and RefreshToEquippedDrone brings the display back to it. In the tutorial
 * level the first catalogue entry is shown, and counts as owned and chosen. The upgrades and
 * customisation panels take turns on the screen.
 */
#include "game/garage/GarageManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/feedback/AudioManager.h"
#include "game/garage/CustomizationManager.h"
#include "game/garage/GarageHangar.h"
#include "game/garage/GarageUi.h"
#include "game/garage/PriceLabel.h"
#include "game/garage/UpgradeManager.h"
#include "game/menus/MenuEvents.h"
#include "game/menus/MenuManager.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"
#include "game/mission/drones/DroneBody.h"
#include "game/save/SaveManager.h"
#include "game/shop/ShopManager.h"

namespace game {

using garage_ui::Bind;
using garage_ui::Play;
using garage_ui::Show;

void GarageManager::Reflect(engine::TypeBuilder<GarageManager>& t) {
  t.Field("allDrones", &GarageManager::allDrones)
      .Field("nameText", &GarageManager::nameText)
      .Field("descText", &GarageManager::descText)
      .Field("priceText", &GarageManager::priceText)
      .Field("flagImage", &GarageManager::flagImage)
      .Field("buyButtonObj", &GarageManager::buyButtonObj)
      .Field("selectButtonObj", &GarageManager::selectButtonObj)
      .Field("selectedButtonObj", &GarageManager::selectedButtonObj)
      .Field("openCustomizationButton", &GarageManager::openCustomizationButton)
      .Field("closeCustomizationButton", &GarageManager::closeCustomizationButton)
      .Field("upgradesCanvasGroup", &GarageManager::upgradesCanvasGroup)
      .Field("nextButton", &GarageManager::nextButton)
      .Field("prevButton", &GarageManager::prevButton)
      .Field("nextButtonParent", &GarageManager::nextButtonParent)
      .Field("prevButtonParent", &GarageManager::prevButtonParent)
      .Field("upgradesPanel", &GarageManager::upgradesPanel)
      .Field("customizationPanel", &GarageManager::customizationPanel)
      .Field("animationDuration", &GarageManager::animationDuration)
      .Field("nextShownX", &GarageManager::nextShownX)
      .Field("prevShownX", &GarageManager::prevShownX)
      .Field("nextHiddenX", &GarageManager::nextHiddenX)
      .Field("prevHiddenX", &GarageManager::prevHiddenX);
}

void GarageManager::Awake() {
  // A duplicate stops here with no listeners, subscriptions or state writer, which is why the
  // other lifecycle methods test IsInstance before they touch shared things.
  if (!ClaimInstance(/*keepAcrossScenes=*/false)) return;
  // One catalogue for the whole game: the mission controller's (created before the menu), unless
  // the scene gives the garage its own.
  if (allDrones.empty())
    if (DroneController* drone = DroneController::Instance()) allDrones = drone->allDrones;
  if (nextButton) nextButton->onClick.AddListener([this] { NextDrone(); });
  if (prevButton) prevButton->onClick.AddListener([this] { PreviousDrone(); });
  Bind(buyButtonObj.get(), [this] { OnBuyClicked(); });
  Bind(selectButtonObj.get(), [this] { OnSelectClicked(); });
  if (openCustomizationButton)
    openCustomizationButton->onClick.AddListener([this] { OpenCustomizationPanel(); });
  if (closeCustomizationButton)
    closeCustomizationButton->onClick.AddListener([this] { CloseCustomizationPanel(); });
  // The writer and both subscriptions below capture this, so OnDestroy has to drop them before the
  // object goes away.
  engine().AddStateWriter("garage", [this](engine::JsonWriter& w) { WriteState(w); });
  tabHeard_ =
      engine().events().Subscribe<MenuTabChosen>([this](const MenuTabChosen&) { CloseCustomizationPanel(); });
  panelHeard_ = engine().events().Subscribe<MenuPanelOpened>(
      [this](const MenuPanelOpened&) { RefreshToEquippedDrone(); });
}

void GarageManager::OnEnable() {
  if (!IsInstance()) return;
  // Each showing starts on the upgrades panel, even if the customisation panel was left active in
  // the scene.
  Show(upgradesPanel.get(), true);
  Show(customizationPanel.get(), false);
  SnapArrowsHidden();
  // The panel is shown once while the scene loads, before the drone is spawned; the menu's first
  // panel switch draws the garage then.
  const DroneController* drone = DroneController::Instance();
  if (drone && drone->currentActiveBody) RefreshToEquippedDrone();
}

void GarageManager::OnDisable() {
  // On an object already being destroyed, closing the panel could redraw the garage and spawn a
  // drone during the teardown.
  if (!IsInstance() || gameObject().IsDestroyRequested()) return;
  CloseCustomizationPanel();
  // Has to follow the close: closing an open panel redraws the garage, which can start arrow
  // slides and set their flags. Snapping last leaves both arrows hidden for the next showing.
  SnapArrowsHidden();
}

void GarageManager::OnDestroy() {
  tabHeard_.Reset();
  panelHeard_.Reset();
  // Only the claimed instance registered the writer; without this test a duplicate's destruction
  // would remove the live garage's entry from the state dump.
  if (IsInstance()) engine().RemoveStateWriter("garage");
}

void GarageManager::SnapArrowsHidden() {
  nextSlide_.SnapTo(*this, nextButtonParent.get(), nextHiddenX);
  prevSlide_.SnapTo(*this, prevButtonParent.get(), prevHiddenX);
  // The flags must match the snapped positions, or SlideArrow would take an arrow for already
  // shown and leave it hidden.
  isNextVisible = isPrevVisible = false;
}

// Gives the catalogue entry on display, or nullptr for an empty catalogue or an index out of
// range. The pointer goes into allDrones itself, so it holds only while that vector is not
// changed.
const DroneData* GarageManager::Displayed() const {
  if (allDrones.empty()) return nullptr;
  const int index = MissionBridge::IsTutorialLevel() ? 0 : currentIndex;
  if (index < 0 || index >= static_cast<int>(allDrones.size())) return nullptr;
  return &allDrones[static_cast<size_t>(index)];
}

bool GarageManager::IsDisplayedOwned() const {
  const DroneData* d = Displayed();
  const SaveManager* save = SaveManager::Instance();
  // The tutorial counts the drone as owned without asking for its unlock, but a save manager must
  // still exist.
  return d && save && (MissionBridge::IsTutorialLevel() || save->IsDroneUnlocked(d->droneID));
}

bool GarageManager::IsDisplayedChosen() const {
  const DroneData* d = Displayed();
  const SaveManager* save = SaveManager::Instance();
  return d && save && (MissionBridge::IsTutorialLevel() || save->selectedDroneID == d->droneID);
}

bool GarageManager::IsCustomizationOpen() const {
  // Reads the panel's own active flag, so a panel left open under a hidden garage still counts as
  // open.
  return customizationPanel && customizationPanel->activeSelf();
}

void GarageManager::RefreshToEquippedDrone() {
  const SaveManager* save = SaveManager::Instance();
  if (!save || allDrones.empty()) return;
  // Playing level 0 asks for drone ID 0, whatever drone the save has selected.
  const int wanted = save->currentPlayingLevel == 0 ? 0 : save->selectedDroneID;
  for (size_t i = 0; i < allDrones.size(); ++i) {
    if (allDrones[i].droneID == wanted) {
      // currentIndex is a position in the catalogue, not a drone ID: with IDs 0, 3 and 7, a
      // selected ID of 7 gives index 2. When no entry matches, the index stays as it was.
      currentIndex = static_cast<int32_t>(i);
      break;
    }
  }
  UpdateGarageUI();
}

void GarageManager::NextDrone() {
  // Browsing stops at the ends and does not wrap: with three drones, index 2 gives 3 >= 3 and
  // nothing changes. An empty catalogue returns here too.
  if (currentIndex + 1 >= static_cast<int>(allDrones.size())) return;
  ++currentIndex;
  UpdateGarageUI();
}

void GarageManager::PreviousDrone() {
  if (currentIndex <= 0) return;
  --currentIndex;
  UpdateGarageUI();
}

void GarageManager::SlideArrow(bool next, bool visible) {
  bool& last = next ? isNextVisible : isPrevVisible;
  // UpdateGarageUI asks for both arrows on every redraw; a slide starts only when the wanted state
  // differs from the last one asked for.
  if (last == visible) return;
  last = visible;
  const float x = next ? (visible ? nextShownX : nextHiddenX) : (visible ? prevShownX : prevHiddenX);
  (next ? nextSlide_ : prevSlide_)
      .SlideTo(*this, next ? nextButtonParent.get() : prevButtonParent.get(), x, animationDuration);
}

void GarageManager::UpdateGarageUI() {
  if (allDrones.empty()) return;
  const bool tutorial = MissionBridge::IsTutorialLevel();
  if (tutorial) currentIndex = 0;
  // Relies on the empty check above: with no entries the upper bound would be -1, below the lower
  // one, which std::clamp does not allow.
  currentIndex = std::clamp<int32_t>(currentIndex, 0, static_cast<int32_t>(allDrones.size()) - 1);
  const DroneData& d = allDrones[static_cast<size_t>(currentIndex)];

  const bool nextUsable = !tutorial && currentIndex + 1 < static_cast<int>(allDrones.size());
  const bool prevUsable = !tutorial && currentIndex > 0;
  if (nextButton) nextButton->interactable = nextUsable;
  if (prevButton) prevButton->interactable = prevUsable;
  const MenuManager* menu = MenuManager::Instance();
  const bool garageOpen = menu && menu->IsGarageOpen();
  // While the garage is closed both arrows are sent to their shown places. Once it is open, an
  // arrow with nowhere to go slides out: on the first of three drones, next stays and previous
  // moves to prevHiddenX.
  SlideArrow(true, garageOpen ? nextUsable : true);
  SlideArrow(false, garageOpen ? prevUsable : true);

  if (nameText) nameText->SetText(d.droneName);
  if (descText) descText->SetText(d.description);
  // The sprite is loaded only when the path changes, so redrawing the same drone costs no load. An
  // empty path clears the picture.
  if (flagImage && flagImage->sprite.path != d.countryFlag) {
    flagImage->sprite.path = d.countryFlag;
    flagImage->sprite.asset =
        d.countryFlag.empty() ? nullptr : engine().assets().Load<engine::Sprite>(d.countryFlag);
  }

  // Only a drone waiting in the menu is replaced: a menu switch over a paused flight (the pause
  // panel's settings) must not swap the drone in the air for a new one on the start point.
  DroneController* drone = DroneController::Instance();
  const bool droneInMenu = drone && !drone->IsDestroyRequested() &&
                           (drone->state() == DroneController::GameState::InMenu ||
                            drone->state() == DroneController::GameState::PlayTabSelected);
  if (droneInMenu) {
    // The displayed drone is spawned even when it is locked or not selected, so browsing previews
    // it while selectedDroneID stays untouched.
    drone->SpawnDroneByID(d.droneID);
    // The spawn put it on its start point; in the garage it stands in the hangar.
    if (GarageHangar* hangar = GarageHangar::Instance()) hangar->PlaceDrone();
  }

  // Stays false without a save manager, so the upgrades are then refreshed as for a drone the
  // player can't upgrade.
  bool ownedAndChosen = false;
  if (SaveManager* save = SaveManager::Instance()) {
    const bool owned = tutorial || save->IsDroneUnlocked(d.droneID);
    const bool chosen = tutorial || save->selectedDroneID == d.droneID;
    ownedAndChosen = owned && chosen;
    if (openCustomizationButton) Show(&openCustomizationButton->gameObject(), ownedAndChosen);
    if (upgradesCanvasGroup) {
      upgradesCanvasGroup->interactable = ownedAndChosen;
      upgradesCanvasGroup->blocksRaycasts = ownedAndChosen;
      upgradesCanvasGroup->alpha = ownedAndChosen ? 1.0f : 0.4f;
    }
    // At most one of the three shows: buy for a locked drone, select for an owned one that is not
    // chosen, and the selected mark for one that is both. A locked drone gets the buy button even
    // if its ID is the selected one.
    Show(buyButtonObj.get(), !owned);
    Show(selectButtonObj.get(), owned && !chosen);
    Show(selectedButtonObj.get(), ownedAndChosen);
    if (!owned) PriceLabel::Show(priceText.get(), d.price, d.isPremium);
    if (priceText) Show(&priceText->gameObject(), !owned);
  }

  // Comes after the spawn, since the parts must go on the body that is current by then, not on the
  // one it replaced.
  if (droneInMenu && drone->currentActiveBody)
    if (auto* body = drone->currentActiveBody->GetComponent<DroneBody>()) body->BuildDroneVisuals(d.droneID);

  if (UpgradeManager* upgrades = UpgradeManager::Instance()) upgrades->RefreshUpgradesUI(&d, ownedAndChosen);
}

void GarageManager::OnBuyClicked() {
  const DroneData* d = Displayed();
  ShopManager* shop = ShopManager::Instance();
  if (!d || !shop) return;
  // The ID is copied for the callback, which must unlock the drone that was clicked even if
  // currentIndex has moved by the time it runs.
  const int32_t id = d->droneID;
  shop->AutoPay(d->price, d->isPremium, [this, id] {
    Play(&AudioManager::buySuccessSound);
    // Buying unlocks the drone but does not select it: the redraw then offers the select button,
    // unless its ID was already the selected one.
    if (SaveManager* save = SaveManager::Instance()) save->UnlockDrone(id);
    UpdateGarageUI();
  });
}

void GarageManager::OnSelectClicked() {
  const DroneData* d = Displayed();
  SaveManager* save = SaveManager::Instance();
  if (!d || !save) return;
  // The choice is stored before the redraw, because UpdateGarageUI reads selectedDroneID to swap
  // the select button for the selected mark and to enable the upgrades.
  save->selectedDroneID = d->droneID;
  save->SaveAllData();
  Play(&AudioManager::equipSound);
  UpdateGarageUI();
}

void GarageManager::OpenCustomizationPanel() {
  Show(upgradesPanel.get(), false);
  Show(customizationPanel.get(), true);
  Play(&AudioManager::standardClickSound);
}

void GarageManager::CloseCustomizationPanel() {
  // Read before the panel is hidden, because hiding it clears the flag this looks at.
  const bool wasOpen = IsCustomizationOpen();
  Show(customizationPanel.get(), false);
  Show(upgradesPanel.get(), true);
  // Only when the panel was open: the menu closes it on every panel switch (and refreshes the
  // garage right after), which is no "back" for the player.
  if (!wasOpen) return;
  // No back sound when the garage itself is not active in the hierarchy.
  if (gameObject().activeInHierarchy()) Play(&AudioManager::backButtonSound);
  // The hangar shows the chosen model with its saved parts again.
  RefreshToEquippedDrone();
}

// Writes the garage as one JSON object for the state dump, changing nothing. Displayed() gives the
// drone here, so in the tutorial it is the first entry even while currentIndex holds another
// number.
void GarageManager::WriteState(engine::JsonWriter& w) const {
  w.BeginObject();
  const DroneData* d = Displayed();
  w.Key("displayedDroneID");
  if (d)
    w.Int(d->droneID);
  else
    w.Null();
  w.Field("currentIndex", currentIndex);
  w.Field("owned", IsDisplayedOwned());
  w.Field("chosen", IsDisplayedChosen());
  // Empty while the price is hidden, so the label's leftover text from a locked drone viewed
  // earlier is not reported for an owned one.
  w.Field("priceText", priceText && priceText->gameObject().activeSelf() ? priceText->text() : std::string());
  w.Field("buyShown", buyButtonObj && buyButtonObj->activeSelf());
  w.Field("selectShown", selectButtonObj && selectButtonObj->activeSelf());
  w.Field("chosenShown", selectedButtonObj && selectedButtonObj->activeSelf());
  w.Field("upgradesAlpha", upgradesCanvasGroup ? upgradesCanvasGroup->alpha : 1.0f);
  w.Field("nextArrowShown", isNextVisible);
  w.Field("prevArrowShown", isPrevVisible);
  w.Field("customizationOpen", IsCustomizationOpen());
  // Without an upgrade manager the "upgrades" key is left out altogether, while "customization"
  // below is then written as null when its component is absent.
  if (const UpgradeManager* upgrades = UpgradeManager::Instance()) {
    w.Key("upgrades");
    upgrades->WriteState(w);
  }
  // The panel's component is there from the start, though it starts only when first opened.
  w.Key("customization");
  if (const auto* parts =
          customizationPanel ? customizationPanel->GetComponent<CustomizationManager>() : nullptr)
    parts->WriteState(w);
  else
    w.Null();
  w.EndObject();
}

}  // namespace game
