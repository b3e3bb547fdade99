/*
 * Shows the three upgradable attributes of one drone model and sells their next levels.
 * RefreshUpgradesUI stores the model's id in activeDroneID, reads its levels from SaveManager and
 * redraws the bars, pips, gain lines and prices. A button click runs ProcessUpgrade on that stored
 * id, so a refresh has to come before a sale. The payment's callback raises the saved level and
 * then asks GarageManager to refresh, instead of redrawing this panel itself.
 */
#include "game/garage/UpgradeManager.h"

#include <string>

#include "engine/core/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/feedback/AudioManager.h"
#include "game/garage/GarageManager.h"
#include "game/garage/PriceLabel.h"
#include "game/mission/drones/DroneData.h"
#include "game/progression/ChallengeManager.h"
#include "game/save/SaveManager.h"
#include "game/shop/ShopManager.h"
#include "game/text/PersianTextEngine.h"

namespace game {

namespace {
// Indexed by level minus one: leaving level 3 costs 6000 coins, leaving level 4 costs 45 diamonds.
// The order has to agree with IsPremiumStep, which decides the currency of each entry.
constexpr int32_t kStepPrices[UpgradeManager::MAX_UPGRADES] = {800, 2500, 6000, 45, 95};

// Lights the first `level` images under `pips`, in order.
void SetPips(engine::GameObject* pips, int32_t level, const std::shared_ptr<engine::Sprite>& lit,
             const std::shared_ptr<engine::Sprite>& unlit) {
  if (!pips) return;
  int32_t index = 0;
  for (engine::Transform* child : pips->transform().children()) {
    auto* image = child->gameObject().GetComponent<engine::Image>();
    // A child without an Image takes no place in the count. The index is raised before it is
    // compared, so level 2 lights the first two images and leaves the others unlit.
    if (!image) continue;
    const auto& sprite = ++index <= level ? lit : unlit;
    if (sprite && image->sprite.get() != sprite.get()) image->SetSprite(sprite);
  }
}

void SetBar(engine::Slider* bar, float max, float value) {
  if (!bar) return;
  bar->minValue = 0;
  bar->maxValue = max;
  bar->SetValueWithoutNotify(value);
}
}  // namespace

void UpgradeManager::Reflect(engine::TypeBuilder<UpgradeManager>& t) {
  t.Field("speedSlider", &UpgradeManager::speedSlider)
      .Field("fuelSlider", &UpgradeManager::fuelSlider)
      .Field("armorSlider", &UpgradeManager::armorSlider)
      .Field("enginePriceText", &UpgradeManager::enginePriceText)
      .Field("fuelPriceText", &UpgradeManager::fuelPriceText)
      .Field("armorPriceText", &UpgradeManager::armorPriceText)
      .Field("engineBtn", &UpgradeManager::engineBtn)
      .Field("fuelBtn", &UpgradeManager::fuelBtn)
      .Field("armorBtn", &UpgradeManager::armorBtn)
      .Field("enginePips", &UpgradeManager::enginePips)
      .Field("fuelPips", &UpgradeManager::fuelPips)
      .Field("armorPips", &UpgradeManager::armorPips)
      .Field("pipLitSprite", &UpgradeManager::pipLitSprite)
      .Field("pipUnlitSprite", &UpgradeManager::pipUnlitSprite)
      .Field("engineNextText", &UpgradeManager::engineNextText)
      .Field("fuelNextText", &UpgradeManager::fuelNextText)
      .Field("armorNextText", &UpgradeManager::armorNextText);
}

void UpgradeManager::Awake() {
  // When the claim fails no listener is added, so a second copy of the panel cannot sell a second
  // level on the same click.
  if (!ClaimInstance(/*keepAcrossScenes=*/false)) return;
  if (engineBtn) engineBtn->onClick.AddListener([this] { UpgradeEngine(); });
  if (fuelBtn) fuelBtn->onClick.AddListener([this] { UpgradeBattery(); });
  if (armorBtn) armorBtn->onClick.AddListener([this] { UpgradeArmor(); });
}

std::string UpgradeManager::NextLevelText(int attribute, int32_t currentLevel) {
  // The range check also protects the two tables below, which have three entries each.
  if (attribute < 0 || attribute > 2 || currentLevel >= MAX_LEVEL) return std::string();
  const float gains[3] = {kSpeedPerLevel, kFuelPerLevel, kArmorPerLevel};
  // The cast drops any fraction: the present gains 5, 10 and 20 are shown whole, but 2.5 would be
  // shown as 2.
  const std::string number =
      "+" + SaveManager::ToPersianNumber(std::to_string(static_cast<int>(gains[attribute])));
  return PersianTextEngine::FixAround(std::string(kGainWords[attribute]) + " ", number, "");
}

int32_t UpgradeManager::PriceOfStep(int32_t currentLevel) {
  // Level 6 has no next step and gives 0. Without this check it would read one past the end of the
  // table.
  if (currentLevel < 1 || currentLevel > MAX_UPGRADES) return 0;
  return kStepPrices[currentLevel - 1];
}

void UpgradeManager::RefreshUpgradesUI(const DroneData* data, bool isOwnedAndSelected) {
  const SaveManager* save = SaveManager::Instance();
  // Returning here leaves activeDroneID and the whole display as the previous refresh set them.
  if (!save || !data) return;
  activeDroneID = data->droneID;
  const int32_t e = save->GetUpgradeLevel(activeDroneID, "Engine");
  const int32_t b = save->GetUpgradeLevel(activeDroneID, "Battery");
  const int32_t a = save->GetUpgradeLevel(activeDroneID, "Armor");
  // The level is multiplied as it stands, so level 1 already adds one gain: a base speed of 100 at
  // level 3 shows 100 + 3 * 5 = 115 on a bar of 300.
  SetBar(speedSlider.get(), 300, data->baseSpeed + static_cast<float>(e) * kSpeedPerLevel);
  SetBar(fuelSlider.get(), 200, data->baseFuel + static_cast<float>(b) * kFuelPerLevel);
  SetBar(armorSlider.get(), 300, data->baseArmor + static_cast<float>(a) * kArmorPerLevel);
  // Engine, battery, armour: these arrays, kGainWords and the index of NextLevelText share this
  // order and have to change together.
  const int32_t levels[3] = {e, b, a};
  engine::GameObject* pips[3] = {enginePips.get(), fuelPips.get(), armorPips.get()};
  engine::Text* next[3] = {engineNextText.get(), fuelNextText.get(), armorNextText.get()};
  for (int i = 0; i < 3; ++i) {
    SetPips(pips[i], levels[i], pipLitSprite.asset, pipUnlitSprite.asset);
    if (next[i]) next[i]->SetText(NextLevelText(i, levels[i]));
  }
  UpdatePriceText(enginePriceText.get(), engineBtn.get(), e, isOwnedAndSelected);
  UpdatePriceText(fuelPriceText.get(), fuelBtn.get(), b, isOwnedAndSelected);
  UpdatePriceText(armorPriceText.get(), armorBtn.get(), a, isOwnedAndSelected);
}

void UpgradeManager::UpdatePriceText(engine::Text* txt, engine::Button* btn, int32_t level,
                                     bool isOwnedAndSelected) {
  if (!txt) return;
  // Tested before ownership, so the button is disabled at the top level even for a model that is
  // owned and chosen.
  if (level >= MAX_LEVEL) {
    txt->SetText(kMaxText);
    txt->color = PriceLabel::kMaxColor;
    if (btn) btn->interactable = false;
    return;
  }
  if (level >= 1) PriceLabel::Show(txt, PriceOfStep(level), IsPremiumStep(level));
  if (btn) btn->interactable = isOwnedAndSelected;
}

void UpgradeManager::ProcessUpgrade(std::string_view type) {
  const SaveManager* save = SaveManager::Instance();
  if (!save) return;
  // The level is read from the save at each click, so the price charged does not depend on what
  // the label last showed.
  const int32_t level = save->GetUpgradeLevel(activeDroneID, type);
  if (level >= MAX_LEVEL) {
    PlayErrorSound();
    return;
  }
  const bool premium = IsPremiumStep(level);
  const int32_t cost = PriceOfStep(level);
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return;
  // The callback holds its own copies of the id, price and attribute name. It therefore does not
  // depend on activeDroneID staying the same, or on the characters behind type still existing when
  // it runs.
  const int32_t droneID = activeDroneID;
  shop->AutoPay(cost, premium, [droneID, premium, cost, attr = std::string(type)] {
    // Only coin steps count towards the challenge: the step from level 2 adds 2500, the step from
    // level 4 adds nothing.
    if (!premium)
      if (ChallengeManager* challenges = ChallengeManager::Instance())
        challenges->AddProgress(ChallengeManager::CoinsSpent, cost);
    // The level is saved before the garage refreshes, so that the refresh can read the new one.
    if (SaveManager* s = SaveManager::Instance()) s->UpgradeAttribute(droneID, attr);
    if (GarageManager* garage = GarageManager::Instance()) garage->RefreshToEquippedDrone();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(audio->buySuccessSound);
  });
}

void UpgradeManager::PlayErrorSound() {
  if (AudioManager* audio = AudioManager::Instance(); audio && audio->errorSound)
    audio->PlaySound(audio->errorSound);
}

void UpgradeManager::WriteState(engine::JsonWriter& w) const {
  w.BeginObject();
  w.Field("droneID", activeDroneID);
  const SaveManager* save = SaveManager::Instance();
  const engine::Text* labels[3] = {enginePriceText.get(), fuelPriceText.get(), armorPriceText.get()};
  const engine::Button* buttons[3] = {engineBtn.get(), fuelBtn.get(), armorBtn.get()};
  for (int i = 0; i < 3; ++i) {
    w.Key(kAttributes[i]).BeginObject();
    // Without a save manager the level is reported as 1, and so the price as 800 coins.
    const int32_t level = save ? save->GetUpgradeLevel(activeDroneID, kAttributes[i]) : 1;
    w.Field("level", level);
    w.Field("price", PriceOfStep(level));
    // IsPremiumStep is also true for level 6, where nothing is left to buy, hence the extra test.
    w.Field("isDiamond", level < MAX_LEVEL && IsPremiumStep(level));
    w.Field("priceText", labels[i] ? labels[i]->text() : std::string());
    w.Field("interactable", buttons[i] && buttons[i]->interactable);
    w.EndObject();
  }
  const engine::Slider* bars[3] = {speedSlider.get(), fuelSlider.get(), armorSlider.get()};
  w.Key("bars").BeginArray();
  for (const engine::Slider* bar : bars) w.Number(bar ? bar->value : 0);
  w.EndArray();
  w.EndObject();
}

}  // namespace game
