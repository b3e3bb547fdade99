/*
 * Lets the player browse, preview, buy and equip parts for the drone model shown in the garage.
 * Update watches which model is on display and, on a change, shows the category buttons that model
 * offers and resets the panel. SelectCategory opens a category at its equipped part, the arrows
 * step currentPartIndex, and RefreshPanel then mounts the part and chooses between the buy and
 * equip buttons. Previews change only the drone's body; saved data changes in OnBuyClicked and
 * OnEquipClicked, and OnDisable rebuilds the body from the save. activeDroneID,
 * currentActiveCategory and currentPartIndex together name the part these methods work on.
 */
#include "game/garage/CustomizationManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/garage/GarageManager.h"
#include "game/garage/GarageUi.h"
#include "game/garage/PriceLabel.h"
#include "game/mission/DroneController.h"
#include "game/mission/drones/DroneBody.h"
#include "game/mission/drones/DroneData.h"
#include "game/progression/ChallengeManager.h"
#include "game/save/SaveManager.h"
#include "game/text/PersianTextEngine.h"

namespace game {

using garage_ui::Bind;
using garage_ui::Play;

namespace {

// Works on views, so the result points into the caller's text. The casts matter: isspace is
// undefined for negative char values, which bytes of non-ASCII text can be.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Blanks at the ends and letter case do not count: " Wing" equals "wing ".
bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

void CustomizationManager::Reflect(engine::TypeBuilder<CustomizationManager>& t) {
  t.Field("categoryButtons", &CustomizationManager::categoryButtons)
      .Field("partCategoryText", &CustomizationManager::partCategoryText)
      .Field("partNameText", &CustomizationManager::partNameText)
      .Field("partPriceText", &CustomizationManager::partPriceText)
      .Field("buyButton", &CustomizationManager::buyButton)
      .Field("equipButton", &CustomizationManager::equipButton)
      .Field("equipButtonText", &CustomizationManager::equipButtonText)
      .Field("leftModelBtnRect", &CustomizationManager::leftModelBtnRect)
      .Field("rightModelBtnRect", &CustomizationManager::rightModelBtnRect)
      .Field("leftHiddenX", &CustomizationManager::leftHiddenX)
      .Field("leftVisibleX", &CustomizationManager::leftVisibleX)
      .Field("rightHiddenX", &CustomizationManager::rightHiddenX)
      .Field("rightVisibleX", &CustomizationManager::rightVisibleX)
      .Field("animationDuration", &CustomizationManager::animationDuration)
      .Field("chosenCategoryColors", &CustomizationManager::chosenCategoryColors);
}

void CustomizationManager::Awake() {
  // Only the instance that wins the claim binds the arrows and the buy and equip buttons.
  if (!ClaimInstance(/*keepAcrossScenes=*/false)) return;
  if (leftModelBtnRect) Bind(&leftModelBtnRect->gameObject(), [this] { PrevPart(); });
  if (rightModelBtnRect) Bind(&rightModelBtnRect->gameObject(), [this] { NextPart(); });
  Bind(buyButton.get(), [this] { OnBuyClicked(); });
  Bind(equipButton.get(), [this] { OnEquipClicked(); });
  for (const PartCategoryButton& entry : categoryButtons) {
    const auto* button = entry.buttonObj ? entry.buttonObj->GetComponent<engine::Button>() : nullptr;
    // An entry without a Button still adds a default block, so ownColors_ keeps the same indices
    // as categoryButtons, which ShowChosenCategory relies on.
    ownColors_.push_back(button ? button->colors : engine::ColorBlock{});
  }
}

void CustomizationManager::Start() {
  for (const PartCategoryButton& entry : categoryButtons)
    Bind(entry.buttonObj.get(),
         [this, id = entry.categoryID, name = entry.categoryPersian] { SelectCategory(id, name); });
}

void CustomizationManager::OnEnable() {
  // -1 stands for no model, so the next Update sees a change and rebuilds the category buttons
  // even if the same drone is still shown.
  activeDroneID = -1;
  ResetPanelUI();
}

void CustomizationManager::OnDisable() {
  // Whatever was previewed goes: the drone wears its saved parts again (not while the scene goes).
  if (gameObject().IsDestroyRequested()) return;
  const SaveManager* save = SaveManager::Instance();
  DroneBody* body = Body();
  // The model the hangar shows: drone 0 on the tutorial level, else the chosen one.
  if (save && body) body->BuildDroneVisuals(save->currentPlayingLevel == 0 ? 0 : save->selectedDroneID);
}

const std::vector<DroneData>* CustomizationManager::Catalogue() const {
  GarageManager* garage = GarageManager::Instance();
  return garage ? &garage->allDrones : nullptr;
}

DroneBody* CustomizationManager::Body() {
  DroneController* drone = DroneController::Instance();
  if (!drone || drone->IsDestroyRequested() || !drone->currentActiveBody) return nullptr;
  return drone->currentActiveBody->GetComponent<DroneBody>();
}

// Finds the id by comparing the garage's name label with the catalogue names; the first match
// wins. Without a label or a match the saved selection is used, or 0 without a save.
void CustomizationManager::Update() {
  GarageManager* garage = GarageManager::Instance();
  if (!garage || garage->allDrones.empty()) return;
  // The model on display is the one whose name the garage shows.
  const std::string* shownName = garage->nameText ? &garage->nameText->text() : nullptr;
  const SaveManager* save = SaveManager::Instance();
  int32_t id = save ? save->selectedDroneID : 0;
  if (shownName)
    for (const DroneData& d : garage->allDrones)
      if (d.droneName == *shownName) {
        id = d.droneID;
        break;
      }
  if (id == activeDroneID) return;
  activeDroneID = id;
  RebuildCategoryButtons(id);
  ResetPanelUI();
}

// An entry may list several ids with commas. For "Wing, Engine" and the id "engine", the first
// piece "Wing" fails, the text up to the comma is dropped, and " Engine" matches because SameName
// ignores the blank and the case.
bool CustomizationManager::Offers(const std::vector<std::string>& categories, std::string_view categoryID) {
  for (const std::string& entry : categories) {
    std::string_view rest = entry;
    while (true) {
      const size_t comma = rest.find(',');
      if (SameName(rest.substr(0, comma), categoryID)) return true;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return false;
}

void CustomizationManager::RebuildCategoryButtons(int32_t droneID) {
  // Hiding all buttons first means a drone that is not in the catalogue, or has no categories,
  // shows none.
  for (const PartCategoryButton& entry : categoryButtons) garage_ui::Show(entry.buttonObj.get(), false);
  const std::vector<DroneData>* catalogue = Catalogue();
  const DroneData* d = catalogue ? DroneData::Find(*catalogue, droneID) : nullptr;
  if (!d || d->customizableCategories.empty()) return;
  for (const PartCategoryButton& entry : categoryButtons) {
    // A blank id would match an empty piece, such as the one in "a,,b", so its button is left
    // hidden.
    if (!entry.buttonObj || Trim(entry.categoryID).empty()) continue;
    garage_ui::Show(entry.buttonObj.get(), Offers(d->customizableCategories, entry.categoryID));
  }
}

void CustomizationManager::ResetPanelUI() {
  // Cleared before ShowChosenCategory runs below, so that the category buttons get their own
  // colours back; while it is empty, the arrow handlers do nothing.
  currentActiveCategory.clear();
  leftSlide_.SnapTo(*this, leftModelBtnRect.get(), leftHiddenX);
  rightSlide_.SnapTo(*this, rightModelBtnRect.get(), rightHiddenX);
  if (partCategoryText) partCategoryText->SetText(PersianTextEngine::Fix(kChooseSectionText));
  if (partNameText) partNameText->SetText("");
  if (partPriceText) partPriceText->SetText("");
  garage_ui::Show(buyButton.get(), false);
  garage_ui::Show(equipButton.get(), false);
  ShowChosenCategory();
}

void CustomizationManager::ShowChosenCategory() {
  for (size_t i = 0; i < categoryButtons.size() && i < ownColors_.size(); ++i) {
    const PartCategoryButton& entry = categoryButtons[i];
    auto* button = entry.buttonObj ? entry.buttonObj->GetComponent<engine::Button>() : nullptr;
    if (!button) continue;
    const bool chosen = !currentActiveCategory.empty() && entry.categoryID == currentActiveCategory;
    button->colors = chosen ? chosenCategoryColors : ownColors_[i];
    button->ApplyStateNow();
  }
}

void CustomizationManager::SelectCategory(const std::string& catID, const std::string& persianName) {
  currentActiveCategory = catID;
  ShowChosenCategory();
  if (partCategoryText) partCategoryText->SetText(PersianTextEngine::Fix(persianName));
  const SaveManager* save = SaveManager::Instance();
  // The category and index must be set before RefreshPanel, which reads both. A saved index
  // outside the range is clamped, for example -1 to 0, so browsing starts within it.
  currentPartIndex = save ? std::clamp(save->GetEquippedPart(activeDroneID, catID), 0, kPartModels - 1) : 0;
  if (HapticManager* haptics = HapticManager::Instance()) haptics->PlayClickHaptic();
  leftSlide_.SlideTo(*this, leftModelBtnRect.get(), leftVisibleX, animationDuration);
  rightSlide_.SlideTo(*this, rightModelBtnRect.get(), rightVisibleX, animationDuration);
  RefreshPanel();
}

void CustomizationManager::NextPart() {
  if (currentActiveCategory.empty()) return;
  // Browsing stops at both ends, with no wrap: the last index is kPartModels - 1, the first 0.
  if (currentPartIndex <= kPartModels - 2) ++currentPartIndex;
  RefreshPanel();
}

void CustomizationManager::PrevPart() {
  if (currentActiveCategory.empty()) return;
  if (currentPartIndex > 0) --currentPartIndex;
  RefreshPanel();
}

void CustomizationManager::RefreshPanel() {
  const SaveManager* save = SaveManager::Instance();
  if (!save || currentActiveCategory.empty()) return;
  if (partNameText)
    partNameText->SetText(PersianTextEngine::FixAround(
        kModelWord, SaveManager::ToPersianNumber(std::to_string(currentPartIndex)), ""));
  // Mounts the part on the drone even when it is still locked, so the player sees it before
  // paying; nothing is saved here.
  if (DroneBody* body = Body())
    body->LoadPartToMount(currentActiveCategory, body->GetMountByCategory(currentActiveCategory),
                          currentPartIndex);

  const bool unlocked = save->IsPartUnlocked(activeDroneID, currentActiveCategory, currentPartIndex);
  const int32_t equipped = save->GetEquippedPart(activeDroneID, currentActiveCategory);
  garage_ui::Show(buyButton.get(), !unlocked);
  garage_ui::Show(equipButton.get(), unlocked);
  if (unlocked) {
    if (equipButtonText)
      equipButtonText->SetText(
          PersianTextEngine::Fix(currentPartIndex == equipped ? kChosenText : kChooseText));
    // The part already worn cannot be chosen again, so its button is shown but not interactable.
    if (equipButton)
      if (auto* button = equipButton->GetComponent<engine::Button>())
        button->interactable = currentPartIndex != equipped;
  } else if (currentPartIndex == 2) {
    // Index 2 is priced in diamonds, every other in coins; OnBuyClicked splits on the same index,
    // so the two must change together.
    PriceLabel::Show(partPriceText.get(), kDiamondPartPrice, true);
  } else {
    PriceLabel::Show(partPriceText.get(), kCoinPartPrice, false);
  }
}

void CustomizationManager::OnBuyClicked() {
  SaveManager* save = SaveManager::Instance();
  if (!save || currentActiveCategory.empty()) return;
  bool paid = false;
  if (currentPartIndex == 2) {
    paid = save->SpendDiamonds(kDiamondPartPrice);
  } else {
    paid = save->SpendCoins(kCoinPartPrice);
    if (paid)
      if (ChallengeManager* challenges = ChallengeManager::Instance())
        challenges->AddProgress(ChallengeManager::CoinsSpent, kCoinPartPrice);
  }
  if (!paid) {
    Play(&AudioManager::errorSound);
    return;
  }
  Play(&AudioManager::buySuccessSound);
  // Unlocked before OnEquipClicked, whose RefreshPanel asks IsPartUnlocked to swap the buy button
  // for the equip button. Buying thus also equips the part.
  save->UnlockPart(activeDroneID, currentActiveCategory, currentPartIndex);
  OnEquipClicked();
}

void CustomizationManager::OnEquipClicked() {
  SaveManager* save = SaveManager::Instance();
  if (!save || currentActiveCategory.empty()) return;
  // Saved before the refresh, which reads the equipped index back to label and disable the button.
  save->SetEquippedPart(activeDroneID, currentActiveCategory, currentPartIndex);
  Play(&AudioManager::equipSound);
  RefreshPanel();
}

void CustomizationManager::WriteState(engine::JsonWriter& w) const {
  // Written whether the panel is open or not (its component may not even have started): closed,
  // it works on no model and no category.
  const bool open = gameObject().activeInHierarchy();
  const bool chosen = open && !currentActiveCategory.empty();
  const SaveManager* save = SaveManager::Instance();
  w.BeginObject();
  w.Field("open", open);
  w.Key("droneID");
  // Null marks a value that does not apply: with the panel open but no category chosen, droneID is
  // a number while category, partIndex and equipped are null.
  open ? w.Int(activeDroneID) : w.Null();
  w.Key("category");
  chosen ? w.String(currentActiveCategory) : w.Null();
  w.Key("partIndex");
  chosen ? w.Int(currentPartIndex) : w.Null();
  w.Key("equipped");
  if (chosen && save)
    w.Int(save->GetEquippedPart(activeDroneID, currentActiveCategory));
  else
    w.Null();
  w.Key("categories").BeginArray();
  if (open)
    for (const PartCategoryButton& entry : categoryButtons)
      if (entry.buttonObj && entry.buttonObj->activeSelf()) w.String(entry.categoryID);
  w.EndArray();
  const bool buyShown = open && buyButton && buyButton->activeSelf();
  // The label may still hold the price of a part seen earlier, so its text is reported only while
  // the buy button shows; otherwise the price is an empty string.
  w.Field("priceText", buyShown && partPriceText ? partPriceText->text() : std::string());
  w.Field("buyShown", buyShown);
  w.Field("equipShown", open && equipButton && equipButton->activeSelf());
  w.EndObject();
}

}  // namespace game
