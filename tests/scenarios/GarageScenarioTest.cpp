// The garage, its upgrade panel and the part customisation on the real main scene, headless:
// the tutorial lock, browsing and prices, buying and choosing, upgrade prices to the maximum and
// the coins-spent challenge, category buttons, previews and purchases of parts, the hangar, and
// what the garage's choices do to the next flight.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/feedback/AudioManager.h"
#include "game/garage/CustomizationManager.h"
#include "game/garage/DroneSpecsUI.h"
#include "game/garage/GarageHangar.h"
#include "game/garage/GarageManager.h"
#include "game/garage/UpgradeManager.h"
#include "game/menus/MenuManager.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/drones/DroneBody.h"
#include "game/progression/ChallengeManager.h"
#include "support/ScenarioFixture.h"

namespace {

using game::CustomizationManager;
using game::DroneController;
using game::GarageManager;
using game::MenuManager;
using game::SaveManager;
using game::UpgradeManager;
using scenario::GS;

// Shaped words as the player sees them (visual order), and Persian digits.
const std::string kCoins = "\uFEEA\uFB91\uFEB3";                                        // سکه
const std::string kDiamonds = "\uFEB1\uFE8E\uFEE4\uFEDF\uFE8D";                         // الماس
const std::string kChosen = "\uFEE9\uFEAA\uFEB7 \uFE8F\uFE8E\uFEA8\uFE98\uFEE7\uFE8D";  // انتخاب شده
const engine::Color kYellow(1, 0.92156863f, 0.015686275f, 1), kCyan(0, 1, 1, 1), kGreen(0, 1, 0, 1);

class Garage : public scenario::ScenarioTest {
 protected:
  SaveManager& Save() { return *SaveManager::Instance(); }
  GarageManager& G() { return *GarageManager::Instance(); }
  // The main scene on that level with the money given, the garage tab open.
  void OpenGarage(int drone, int level, int coins = 0, int diamonds = 0) {
    Play(drone, level);
    Save().coins = coins;
    Save().diamonds = diamonds;
    ASSERT_NE(GarageManager::Instance(), nullptr);
    MenuManager::Instance()->OpenPanel(MenuManager::kGaragePanel);
    Seconds(0.6f);
  }
  CustomizationManager& OpenCustomization() {
    TapControl(G().openCustomizationButton.get());
    EXPECT_NE(CustomizationManager::Instance(), nullptr);
    Frame();
    return *CustomizationManager::Instance();
  }
  game::DroneBody* Body() {
    auto* ctl = DroneController::Instance();
    return ctl && ctl->currentActiveBody ? ctl->currentActiveBody->GetComponent<game::DroneBody>() : nullptr;
  }
  // The root name of the part model the mount holds ("" when empty).
  std::string MountedPart(const char* category) {
    engine::GameObject* mount = Body() ? Body()->GetMountByCategory(category) : nullptr;
    if (!mount || mount->transform().childCount() == 0) return "";
    return mount->transform().GetChild(0)->gameObject().name();
  }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
  // Challenge 1 counts coins spent, from 0.
  void CountCoinsSpent() {
    auto& prefs = engine::Preferences::Of(eng);
    prefs.SetInt("M1_Type", game::ChallengeManager::CoinsSpent);
    prefs.SetInt("M1_Goal", 100000);
    prefs.SetInt("M1_Progress", 0);
  }
  int CoinsSpentProgress() { return engine::Preferences::Of(eng).GetInt("M1_Progress", -1); }
};

TEST_F(Garage, AFreshSaveOnTheTutorialLevelShowsOnlyTheFirstModelOwnedAndChosen) {
  OpenGarage(2, 0);  // whatever is chosen, the tutorial holds the garage to model 0
  EXPECT_EQ(G().currentIndex, 0);
  EXPECT_EQ(G().nameText->text(), G().allDrones[0].droneName);
  EXPECT_FALSE(G().nextButton->interactable);
  EXPECT_FALSE(G().prevButton->interactable);
  EXPECT_FLOAT_EQ(G().nextButtonParent->anchoredPosition.x, G().nextHiddenX);
  EXPECT_FLOAT_EQ(G().prevButtonParent->anchoredPosition.x, G().prevHiddenX);
  EXPECT_TRUE(Shown(G().selectedButtonObj));
  EXPECT_FALSE(Shown(G().buyButtonObj));
  EXPECT_FALSE(Shown(G().selectButtonObj));
  EXPECT_TRUE(G().openCustomizationButton->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(G().upgradesCanvasGroup->alpha, 1);
  G().NextDrone();
  EXPECT_EQ(G().currentIndex, 0);
}

TEST_F(Garage, BrowsingToAnUnownedPremiumModelShowsItsDiamondPriceAndDimsTheUpgrades) {
  OpenGarage(0, 1);
  EXPECT_EQ(G().allDrones[static_cast<size_t>(G().currentIndex)].droneID, 0);
  // At the first model the left arrow is out of view; it slides back in after a move right.
  EXPECT_FLOAT_EQ(G().prevButtonParent->anchoredPosition.x, G().prevHiddenX);
  EXPECT_FLOAT_EQ(G().nextButtonParent->anchoredPosition.x, G().nextShownX);
  TapControl(G().nextButton.get());
  Seconds(0.2f);
  const float midway = G().prevButtonParent->anchoredPosition.x;
  EXPECT_GT(midway, G().prevHiddenX);
  EXPECT_LT(midway, G().prevShownX);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(G().prevButtonParent->anchoredPosition.x, G().prevShownX);

  G().NextDrone();
  G().NextDrone();
  const game::DroneData& d = G().allDrones[static_cast<size_t>(G().currentIndex)];
  ASSERT_TRUE(d.isPremium);
  ASSERT_EQ(d.price, 40);
  EXPECT_EQ(G().priceText->text(), kDiamonds + " \u06F4\u06F0");
  EXPECT_EQ(G().priceText->color, kCyan);
  EXPECT_TRUE(Shown(G().buyButtonObj));
  EXPECT_FALSE(G().openCustomizationButton->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(G().upgradesCanvasGroup->alpha, 0.4f);
  EXPECT_FALSE(G().upgradesCanvasGroup->interactable);
  EXPECT_FALSE(UpgradeManager::Instance()->engineBtn->interactable);
  // The hangar shows the model on display.
  EXPECT_TRUE(DroneController::Instance()->isCurrentDroneUCAV);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(G().nextButtonParent->anchoredPosition.x, G().nextHiddenX);

  // A coin-priced model reads in yellow.
  G().PreviousDrone();
  EXPECT_EQ(G().priceText->text(), kCoins + " \u06F3\u06F0\u06F0\u06F0");
  EXPECT_EQ(G().priceText->color, kYellow);
}

TEST_F(Garage, BuyingAModelLeavesTheOldOneChosenAndChoosingFliesIt) {
  OpenGarage(0, 1, 1600);
  G().NextDrone();
  Frame();
  ASSERT_EQ(G().allDrones[1].price, 1500);
  TapControl(G().buyButtonObj->GetComponent<engine::Button>());
  EXPECT_TRUE(Save().IsDroneUnlocked(1));
  EXPECT_EQ(Save().coins, 100);
  EXPECT_EQ(Save().selectedDroneID, 0);
  EXPECT_TRUE(Shown(G().selectButtonObj));
  EXPECT_FALSE(Shown(G().buyButtonObj));
  EXPECT_FALSE(Shown(G().selectedButtonObj));

  Frame();
  TapControl(G().selectButtonObj->GetComponent<engine::Button>());
  EXPECT_EQ(Save().selectedDroneID, 1);
  EXPECT_TRUE(Shown(G().selectedButtonObj));
  MenuManager::Instance()->OpenPanel(MenuManager::kPlayPanel);
  Frame();
  EXPECT_EQ(Body()->myDroneID, 1);
}

// The menu calls nothing of the garage: the garage hears the tab chosen (and closes its part
// panel) and the panel reached (and shows the chosen model again).
TEST_F(Garage, ATabTappedClosesThePartPanelAndComingBackShowsTheChosenModel) {
  OpenGarage(0, 1);
  OpenCustomization();
  ASSERT_TRUE(G().IsCustomizationOpen());
  TapControl(MenuManager::Instance()->tabButtons[MenuManager::kShopPanel].get());
  EXPECT_FALSE(G().IsCustomizationOpen());
  Seconds(0.6f);
  EXPECT_EQ(MenuManager::Instance()->currentOpenPanelIndex, MenuManager::kShopPanel);

  TapControl(MenuManager::Instance()->tabButtons[MenuManager::kGaragePanel].get());
  Seconds(0.6f);
  G().NextDrone();
  Frame();
  ASSERT_EQ(G().currentIndex, 1);
  ASSERT_EQ(Save().selectedDroneID, 0);
  TapControl(MenuManager::Instance()->tabButtons[MenuManager::kPlayPanel].get());
  Seconds(0.6f);
  TapControl(MenuManager::Instance()->tabButtons[MenuManager::kGaragePanel].get());
  Frame();
  EXPECT_EQ(G().currentIndex, 0);
  EXPECT_TRUE(G().IsDisplayedChosen());
}

TEST_F(Garage, ShortMoneyBuysNothing) {
  OpenGarage(0, 1, 1499);
  G().NextDrone();
  G().OnBuyClicked();
  EXPECT_FALSE(Save().IsDroneUnlocked(1));
  EXPECT_EQ(Save().coins, 1499);
}

TEST_F(Garage, UpgradePricesRunFromEightHundredCoinsToMaxAndOnlyCoinStepsCountAsSpent) {
  OpenGarage(0, 1, 9300, 140);
  CountCoinsSpent();
  UpgradeManager& up = *UpgradeManager::Instance();
  for (const auto& label : {up.enginePriceText, up.fuelPriceText, up.armorPriceText}) {
    EXPECT_EQ(label->text(), kCoins + " \u06F8\u06F0\u06F0");
    EXPECT_EQ(label->color, kYellow);
  }
  EXPECT_TRUE(up.engineBtn->interactable);

  struct Step {
    std::string label;  // after the purchase
    engine::Color color;
  };
  const Step steps[] = {
      {kCoins + " \u06F2\u06F5\u06F0\u06F0", kYellow},  // level 2: 2500 coins
      {kCoins + " \u06F6\u06F0\u06F0\u06F0", kYellow},  // level 3: 6000 coins
      {kDiamonds + " \u06F4\u06F5", kCyan},             // level 4: 45 diamonds
      {kDiamonds + " \u06F9\u06F5", kCyan},             // level 5: 95 diamonds
      {"MAX", kGreen},
  };
  for (const Step& s : steps) {
    TapControl(up.engineBtn.get());
    EXPECT_EQ(up.enginePriceText->text(), s.label);
    EXPECT_EQ(up.enginePriceText->color, s.color);
  }
  EXPECT_EQ(Save().GetUpgradeLevel(0, "Engine"), 6);
  EXPECT_EQ(Save().coins, 0);
  EXPECT_EQ(Save().diamonds, 0);
  EXPECT_FALSE(up.engineBtn->interactable);
  EXPECT_EQ(CoinsSpentProgress(), 800 + 2500 + 6000);
  // A press that still arrives at the maximum changes nothing.
  up.UpgradeEngine();
  EXPECT_EQ(Save().GetUpgradeLevel(0, "Engine"), 6);
  // The other two attributes are untouched.
  EXPECT_EQ(up.fuelPriceText->text(), kCoins + " \u06F8\u06F0\u06F0");
}

TEST_F(Garage, APressAtTheMaximumLevelPlaysTheErrorSoundAndBuysNothing) {
  OpenGarage(0, 1, 10000, 200);
  for (int i = 0; i < 5; ++i) Save().UpgradeAttribute(0, "Battery");
  G().RefreshToEquippedDrone();
  UpgradeManager& up = *UpgradeManager::Instance();
  ASSERT_EQ(up.fuelPriceText->text(), "MAX");
  EXPECT_FALSE(up.fuelBtn->interactable);
  engine::AudioSource& sfx = *game::AudioManager::Instance()->sfxSource;
  sfx.Stop();
  ASSERT_FALSE(sfx.isPlaying());
  up.UpgradeBattery();  // a press that still arrives
  EXPECT_TRUE(sfx.isPlaying());
  EXPECT_EQ(Save().GetUpgradeLevel(0, "Battery"), 6);
  EXPECT_EQ(Save().coins, 10000);
  EXPECT_EQ(Save().diamonds, 200);
  // What sounded is the error clip: without it the same press is silent.
  sfx.Stop();
  const auto errorClip = game::AudioManager::Instance()->errorSound;
  game::AudioManager::Instance()->errorSound = {};
  up.UpgradeBattery();
  EXPECT_FALSE(sfx.isPlaying());
  game::AudioManager::Instance()->errorSound = errorClip;
}

TEST_F(Garage, BarsShowTheCatalogueBasesPlusTheLevels) {
  OpenGarage(0, 1);
  for (int i = 0; i < 2; ++i) Save().UpgradeAttribute(0, "Engine");
  game::DroneData d = G().allDrones[0];
  d.baseSpeed = 100;
  d.baseFuel = 50;
  d.baseArmor = 20;
  UpgradeManager& up = *UpgradeManager::Instance();
  up.RefreshUpgradesUI(&d, true);
  EXPECT_FLOAT_EQ(up.speedSlider->value, 115);  // 100 + 3 x 5
  EXPECT_FLOAT_EQ(up.speedSlider->maxValue, 300);
  EXPECT_FLOAT_EQ(up.fuelSlider->value, 60);  // 50 + 1 x 10
  EXPECT_FLOAT_EQ(up.fuelSlider->maxValue, 200);
  EXPECT_FLOAT_EQ(up.armorSlider->value, 40);  // 20 + 1 x 20
  EXPECT_FLOAT_EQ(up.armorSlider->maxValue, 300);
}

// Each attribute's six pips are lit up to its level, and the line beside them tells what the next
// level adds: 5 speed, 10 fuel, 20 armour ("+۵ سرعت" and so on), nothing at level 6.
TEST_F(Garage, PipsShowEachLevelAndTheLineBesideThemWhatTheNextAdds) {
  OpenGarage(0, 1);
  for (int i = 0; i < 3; ++i) Save().UpgradeAttribute(0, "Engine");  // level 4
  for (int i = 0; i < 5; ++i) Save().UpgradeAttribute(0, "Armor");   // level 6
  UpgradeManager& up = *UpgradeManager::Instance();
  up.RefreshUpgradesUI(&G().allDrones[0], true);
  ASSERT_TRUE(up.pipLitSprite.asset && up.pipUnlitSprite.asset);
  const auto lit = [&](const engine::Ref<engine::GameObject>& pips) {
    int count = 0, total = 0;
    for (auto* image : pips->GetComponentsInChildren<engine::Image>()) {
      ++total;
      if (image->sprite.get() == up.pipLitSprite.get()) ++count;
    }
    EXPECT_EQ(total, 6);
    return count;
  };
  EXPECT_EQ(lit(up.enginePips), 4);
  EXPECT_EQ(lit(up.fuelPips), 1);
  EXPECT_EQ(lit(up.armorPips), 6);
  // The first pip lit is the rightmost, as the bar fills from the right.
  const auto pips = up.enginePips->GetComponentsInChildren<engine::Image>();
  EXPECT_GT(pips[0]->GetComponent<engine::RectTransform>()->anchoredPosition.x,
            pips[1]->GetComponent<engine::RectTransform>()->anchoredPosition.x);
  // "+۵", then "سرعت" in visual order: final teh, initial ain (reh does not join on), final reh,
  // initial sin.
  EXPECT_EQ(up.engineNextText->text(), "+\u06F5 \uFE96\uFECB\uFEAE\uFEB3");
  EXPECT_EQ(up.fuelNextText->text(), "+\u06F1\u06F0 \uFE96\uFEA7\uFEEE\uFEB3");
  EXPECT_EQ(up.armorNextText->text(), "");
}

TEST_F(Garage, TheSpecsDisplayShowsTheChosenModelsLevelsOnItsOwnBases) {
  Play(1, 1);
  Save().UpgradeAttribute(1, "Engine");
  Save().UpgradeAttribute(1, "Engine");
  Save().UpgradeAttribute(1, "Armor");
  Save().UpgradeAttribute(0, "Battery");  // another model's level does not count
  engine::GameObject* root = eng.CreateObject("Specs");
  root->SetActive(false);
  auto* specs = root->AddComponent<game::DroneSpecsUI>();
  engine::Slider* bars[3];
  for (auto*& bar : bars) {
    engine::GameObject* o = eng.CreateObject("Bar", &root->transform());
    o->AddComponent<engine::RectTransform>();
    bar = o->AddComponent<engine::Slider>();
    bar->maxValue = 500;
  }
  specs->speedBar = bars[0];
  specs->fuelBar = bars[1];
  specs->armorBar = bars[2];
  root->SetActive(true);
  EXPECT_FLOAT_EQ(bars[0]->value, 45);   // 3 x 5 + 30
  EXPECT_FLOAT_EQ(bars[1]->value, 50);   // 1 x 10 + 40
  EXPECT_FLOAT_EQ(bars[2]->value, 140);  // 2 x 20 + 100
}

TEST_F(Garage, ThePlayTabShowsTheChosenModelsSpecsAfterAnUpgrade) {
  OpenGarage(0, 1, 800);
  TapControl(UpgradeManager::Instance()->engineBtn.get());
  ASSERT_EQ(Save().GetUpgradeLevel(0, "Engine"), 2);
  MenuManager::Instance()->OpenPanel(MenuManager::kPlayPanel);
  Seconds(0.6f);
  auto* specs = eng.FindObjectOfType<game::DroneSpecsUI>();
  ASSERT_NE(specs, nullptr);
  EXPECT_TRUE(specs->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(specs->speedBar->value, 40);   // 2 x 5 + 30
  EXPECT_FLOAT_EQ(specs->fuelBar->value, 50);    // 1 x 10 + 40
  EXPECT_FLOAT_EQ(specs->armorBar->value, 120);  // 1 x 20 + 100
  // Each bar's range holds levels 1 to 6 inside it.
  EXPECT_LT(specs->speedBar->minValue, 35);
  EXPECT_GE(specs->speedBar->maxValue, 60);
  EXPECT_LT(specs->armorBar->minValue, 120);
  EXPECT_GE(specs->armorBar->maxValue, 220);
}

TEST_F(Garage, AnEngineUpgradeBoughtInTheGarageSpeedsUpTheNextFlight) {
  OpenGarage(0, 1, 800);
  const float before = DroneController::Instance()->baseForwardSpeed;
  TapControl(UpgradeManager::Instance()->engineBtn.get());
  ASSERT_EQ(Save().GetUpgradeLevel(0, "Engine"), 2);
  Play(0, 1);
  EXPECT_FLOAT_EQ(ctl->baseForwardSpeed, before + 1);
  LaunchKamikaze();
  EXPECT_FLOAT_EQ(ctl->baseForwardSpeed, before + 1);
}

TEST(CustomizationCategories, AnEntryMayListSeveralNamesAndNamesIgnoreCaseAndSpaces) {
  using C = CustomizationManager;
  EXPECT_TRUE(C::Offers({"Body", "Wings, Flaps"}, "Wings"));
  EXPECT_TRUE(C::Offers({"Body", "Wings, Flaps"}, "Flaps"));
  EXPECT_TRUE(C::Offers({"Body"}, "  body "));
  EXPECT_TRUE(C::Offers({" wing-middle ,HEAD"}, "Head"));
  EXPECT_FALSE(C::Offers({"Body", "Wings, Flaps"}, "Head"));
  EXPECT_FALSE(C::Offers({"Wings Flaps"}, "Wings"));
  EXPECT_FALSE(C::Offers({}, "Body"));
}

TEST_F(Garage, TheCategoryButtonsAreTheModelsOwn) {
  OpenGarage(0, 1);
  CustomizationManager& c = OpenCustomization();
  auto shown = [&] {
    std::string ids;
    for (const auto& b : c.categoryButtons)
      if (b.buttonObj->activeInHierarchy()) ids += b.categoryID + " ";
    return ids;
  };
  // Model 0 lists "Wings, Flaps" as one entry.
  EXPECT_EQ(shown(), "Body Engine Head Proppler Wing-Middle Wings Flaps ");
  // The quadcopter offers only its body and head.
  G().CloseCustomizationPanel();
  Save().UnlockDrone(2);
  Save().selectedDroneID = 2;
  G().RefreshToEquippedDrone();
  OpenCustomization();
  EXPECT_EQ(shown(), "Body Head ");
}

TEST_F(Garage, TheChosenCategoryButtonLooksApartFromTheOthers) {
  OpenGarage(0, 1);
  CustomizationManager& c = OpenCustomization();
  // The tint each category button shows now, by category.
  auto tints = [&] {
    Frame();
    std::vector<engine::Color> out;
    for (const auto& b : c.categoryButtons)
      out.push_back(b.buttonObj->GetComponent<engine::Button>()->targetGraphic->tint());
    return out;
  };
  const engine::Color grey(0.22f, 0.24f, 0.26f, 1), gold(0.55f, 0.45f, 0.25f, 1);
  for (const engine::Color& t : tints()) EXPECT_EQ(t, grey);                   // none chosen yet
  TapControl(c.categoryButtons[5].buttonObj->GetComponent<engine::Button>());  // Wings
  ASSERT_EQ(c.currentActiveCategory, "Wings");
  std::vector<engine::Color> now = tints();
  for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i], i == 5 ? gold : grey) << i;
  TapControl(c.categoryButtons[1].buttonObj->GetComponent<engine::Button>());  // Engine
  now = tints();
  for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i], i == 1 ? gold : grey) << i;
  // Closed and opened again, no category is chosen.
  TapControl(G().closeCustomizationButton.get());
  OpenCustomization();
  for (const engine::Color& t : tints()) EXPECT_EQ(t, grey);
}

TEST_F(Garage, SteppingThroughThePartsOfACategory) {
  OpenGarage(0, 1);
  CustomizationManager& c = OpenCustomization();
  EXPECT_FALSE(Shown(c.buyButton));
  EXPECT_FALSE(Shown(c.equipButton));
  EXPECT_FLOAT_EQ(c.leftModelBtnRect->anchoredPosition.x, c.leftHiddenX);
  TapControl(c.categoryButtons[5].buttonObj->GetComponent<engine::Button>());  // Wings
  ASSERT_EQ(c.currentActiveCategory, "Wings");
  EXPECT_EQ(c.currentPartIndex, 0);
  EXPECT_TRUE(Shown(c.equipButton));
  EXPECT_EQ(c.equipButtonText->text(), kChosen);
  EXPECT_FALSE(c.equipButton->GetComponent<engine::Button>()->interactable);
  EXPECT_EQ(c.partNameText->text(), "\u06F0 \uFEDD\uFEAA\uFEE3");  // مدل ۰, read from the right
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(c.leftModelBtnRect->anchoredPosition.x, c.leftVisibleX);
  EXPECT_FLOAT_EQ(c.rightModelBtnRect->anchoredPosition.x, c.rightVisibleX);

  TapControl(c.rightModelBtnRect->GetComponent<engine::Button>());
  EXPECT_EQ(c.currentPartIndex, 1);
  EXPECT_TRUE(Shown(c.buyButton));
  EXPECT_FALSE(Shown(c.equipButton));
  EXPECT_EQ(c.partPriceText->text(), kCoins + " \u06F5\u06F0\u06F0");
  EXPECT_EQ(c.partPriceText->color, kYellow);
  EXPECT_EQ(MountedPart("Wings"), "StraightWing");  // previewed at once
  c.NextPart();
  c.NextPart();
  EXPECT_EQ(c.currentPartIndex, 2);
  EXPECT_EQ(c.partPriceText->text(), kDiamonds + " \u06F5\u06F0");
  EXPECT_EQ(c.partPriceText->color, kCyan);
  EXPECT_EQ(MountedPart("Wings"), "SweptWing");

  // Leaving the panel puts the equipped model back on the drone.
  TapControl(G().closeCustomizationButton.get());
  EXPECT_EQ(MountedPart("Wings"), "DeltaWing");
  EXPECT_EQ(Save().GetEquippedPart(0, "Wings"), 0);
}

TEST_F(Garage, TheStateDumpCarriesThePartPanelOpenOrNot) {
  const std::string closed =
      "\"customization\":{\"open\":false,\"droneID\":null,\"category\":null,\"partIndex\":null,"
      "\"equipped\":null,\"categories\":[],\"priceText\":\"\",\"buyShown\":false,\"equipShown\":false}";
  OpenGarage(0, 1);
  // Never opened in this run.
  EXPECT_NE(eng.DumpState().find(closed), std::string::npos) << eng.DumpState();
  CustomizationManager& c = OpenCustomization();
  EXPECT_NE(eng.DumpState().find("\"customization\":{\"open\":true,\"droneID\":0,\"category\":null,"
                                 "\"partIndex\":null,\"equipped\":null,"),
            std::string::npos)
      << eng.DumpState();
  c.SelectCategory("Wings", "بال‌ها");
  c.NextPart();
  EXPECT_NE(eng.DumpState().find(
                "\"customization\":{\"open\":true,\"droneID\":0,\"category\":\"Wings\",\"partIndex\":1,"
                "\"equipped\":0,\"categories\":[\"Body\",\"Engine\",\"Head\",\"Proppler\",\"Wing-Middle\","
                "\"Wings\",\"Flaps\"],\"priceText\":\"" +
                kCoins + " \u06F5\u06F0\u06F0\",\"buyShown\":true,\"equipShown\":false}"),
            std::string::npos)
      << eng.DumpState();
  TapControl(G().closeCustomizationButton.get());
  EXPECT_NE(eng.DumpState().find(closed), std::string::npos) << eng.DumpState();
}

TEST_F(Garage, BuyingPartModelOneUnlocksEquipsAndCountsFiveHundredSpent) {
  OpenGarage(0, 1, 700, 10);
  CountCoinsSpent();
  CustomizationManager& c = OpenCustomization();
  c.SelectCategory("Wings", "بال‌ها");
  c.NextPart();
  Frame();
  TapControl(c.buyButton->GetComponent<engine::Button>());
  EXPECT_TRUE(Save().IsPartUnlocked(0, "Wings", 1));
  EXPECT_EQ(Save().GetEquippedPart(0, "Wings"), 1);
  EXPECT_EQ(Save().coins, 200);
  EXPECT_EQ(CoinsSpentProgress(), 500);
  EXPECT_TRUE(Shown(c.equipButton));
  EXPECT_EQ(c.equipButtonText->text(), kChosen);
  // Model 2 costs 50 diamonds: with 10 nothing changes and no shop opens.
  c.NextPart();
  c.OnBuyClicked();
  EXPECT_FALSE(Save().IsPartUnlocked(0, "Wings", 2));
  EXPECT_EQ(Save().diamonds, 10);
  EXPECT_EQ(MenuManager::Instance()->currentOpenPanelIndex, MenuManager::kGaragePanel);

  // The part equipped in the garage is the part that flies.
  Play(0, 1);
  EXPECT_EQ(MountedPart("Wings"), "StraightWing");
  LaunchKamikaze();
  Seconds(0.5f);
  EXPECT_EQ(MountedPart("Wings"), "StraightWing");
}

TEST_F(Garage, TheDroneStandsInTheHangarWhileTheGarageIsOpen) {
  Play(0, 1);
  const engine::Vec3 start = ctl->startPosition;
  MenuManager::Instance()->OpenPanel(MenuManager::kGaragePanel);
  Frame();
  auto* hangar = game::GarageHangar::Instance();
  ASSERT_NE(hangar, nullptr);
  EXPECT_TRUE(hangar->IsDroneParked());
  EXPECT_LT(glm::distance(ctl->transform().position(), hangar->displayPoint->transform().position()), 1e-3f);
  G().NextDrone();  // a new model stands there at once
  EXPECT_LT(glm::distance(ctl->transform().position(), hangar->displayPoint->transform().position()), 1e-3f);
  MenuManager::Instance()->OpenPanel(MenuManager::kPlayPanel);
  Frame();
  EXPECT_FALSE(hangar->IsDroneParked());
  EXPECT_LT(glm::distance(ctl->transform().position(), start), 1e-3f);
  EXPECT_EQ(Body()->myDroneID, 0);  // the chosen one again
}

// A rectangle on the screen, in pixels.
struct ScreenBox {
  engine::Vec2 min{1e30f}, max{-1e30f};
  void Add(engine::Vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

// Where a control of the garage panel is on the screen, moved sideways by dx UI units.
ScreenBox OnScreen(const engine::RectTransform& r, float dx = 0) {
  engine::Vec2 corners[4];
  r.GetCanvasCorners(corners);
  ScreenBox b;
  for (const engine::Vec2& c : corners) b.Add((c + engine::Vec2(dx, 0)) * r.canvas()->scaleFactor());
  return b;
}

// Every corner of every shown mesh of the drone's body, as the main camera shows it.
ScreenBox ModelOnScreen(engine::Engine& eng, const DroneController& drone) {
  const engine::Camera* camera = engine::Camera::Main(eng);
  ScreenBox b;
  std::array<engine::Vec3, 8> corners;
  for (const auto* r : drone.currentActiveBody->GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!r->enabled() || !r->WorldBoundsCorners(corners)) continue;
    for (const engine::Vec3& corner : corners) {
      const engine::Vec3 s = camera->WorldToScreenPoint(corner);
      EXPECT_GT(s.z, 0) << r->gameObject().name() << " is behind the camera";
      b.Add({s.x, s.y});
    }
  }
  return b;
}

TEST_F(Garage, EveryModelStaysBetweenTheNameTheArrowsAndThePriceAtEveryOrbitAngle) {
  struct Angle {
    float pitch, yaw;
  };
  const Angle angles[] = {{20, 45}, {5, 45}, {60, 45}, {20, 0}, {20, 90}, {5, 135}, {60, 200}, {35, 300}};
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
    eng.input().SetScreenSize(width, height);
    OpenGarage(0, 1);
    auto* follow = engine::Camera::Main(eng)->GetComponent<game::CameraFollow>();
    ASSERT_NE(follow, nullptr);
    // The free part: under the name box, above the price box, between the arrows where they show.
    engine::GameObject& panel = G().gameObject();
    const float info =
        OnScreen(*panel.transform().Find("Info")->gameObject().GetComponent<engine::RectTransform>()).min.y;
    const float purchase =
        OnScreen(*panel.transform().Find("Purchase")->gameObject().GetComponent<engine::RectTransform>())
            .max.y;
    const float left =
        OnScreen(*G().prevButtonParent, G().prevShownX - G().prevButtonParent->anchoredPosition.x).max.x;
    const float right =
        OnScreen(*G().nextButtonParent, G().nextShownX - G().nextButtonParent->anchoredPosition.x).min.x;
    for (int index = 0; index < static_cast<int>(G().allDrones.size()); ++index) {
      while (G().currentIndex < index) G().NextDrone();
      for (const Angle& a : angles) {
        follow->currentOrbitY = a.pitch;
        follow->currentOrbitX = a.yaw;
        Seconds(0.3f);
        SCOPED_TRACE(::testing::Message() << width << "x" << height << ", model " << index << ", pitch "
                                          << a.pitch << ", yaw " << a.yaw);
        const ScreenBox model = ModelOnScreen(eng, *ctl);
        EXPECT_GE(model.min.x, left);
        EXPECT_LE(model.max.x, right);
        EXPECT_GE(model.min.y, purchase);
        EXPECT_LE(model.max.y, info);
        // Not lost in it either: from the opening angle it spans half the width or the height.
        if (&a == &angles[0]) {
          EXPECT_TRUE(model.max.x - model.min.x >= 0.5f * (right - left) ||
                      model.max.y - model.min.y >= 0.5f * (info - purchase));
        }
      }
    }
  }
}

TEST_F(Garage, TheCameraOrbitsTheHangarsPivotUnderTheFinger) {
  OpenGarage(0, 1);
  engine::Camera* camera = engine::Camera::Main(eng);
  auto* follow = camera->GetComponent<game::CameraFollow>();
  auto* hangar = game::GarageHangar::Instance();
  ASSERT_NE(follow, nullptr);
  ASSERT_NE(hangar, nullptr);
  // The pivot is the hangar's own.
  ASSERT_TRUE(hangar->orbitPivot);
  EXPECT_EQ(follow->garageOrbitTarget.get(), hangar->orbitPivot.get());
  EXPECT_EQ(hangar->orbitPivot->transform().parent(), &hangar->transform());
  // Where the camera stands for an orbit yaw and pitch: orbitDistance back from the pivot along
  // the view (-sin yaw cos pitch, sin pitch, -cos yaw cos pitch), looking 0.5 above the pivot.
  auto expectOrbit = [&](engine::Vec3 back) {
    const engine::Vec3 p = hangar->orbitPivot->transform().position();
    const engine::Vec3 at = camera->transform().position();
    EXPECT_LT(glm::distance(at, p + follow->orbitDistance * back), 1e-2f);
    EXPECT_GT(glm::dot(camera->transform().forward(), glm::normalize(p + engine::Vec3(0, 0.5f, 0) - at)),
              0.99999f);
  };
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(follow->currentOrbitX, 45);
  EXPECT_FLOAT_EQ(follow->currentOrbitY, 20);
  expectOrbit({-0.66446f, 0.34202f, -0.66446f});  // yaw 45, pitch 20

  // A drag 90 pixels right and 20 up: yaw + 90 x 0.1 x 5, pitch - 20 x 0.1 x 5.
  eng.input().PointerDown(0, {540, 1000});
  Frame();
  eng.input().PointerMove(0, {630, 1020});
  Frame();
  eng.input().PointerUp(0, {630, 1020});
  Frame();
  EXPECT_FLOAT_EQ(follow->currentOrbitX, 90);
  EXPECT_FLOAT_EQ(follow->currentOrbitY, 10);
  Seconds(0.5f);
  expectOrbit({-0.98481f, 0.17365f, 0});  // yaw 90, pitch 10

  // Far down: the pitch stops at 60.
  eng.input().PointerDown(0, {540, 1200});
  Frame();
  eng.input().PointerMove(0, {540, 800});
  Frame();
  eng.input().PointerUp(0, {540, 800});
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(follow->currentOrbitY, 60);
  expectOrbit({-0.5f, 0.86603f, 0});  // yaw 90, pitch 60

  // Away and back: the orbit opens at yaw 45 again.
  MenuManager::Instance()->OpenPanel(MenuManager::kPlayPanel);
  Frame();
  MenuManager::Instance()->OpenPanel(MenuManager::kGaragePanel);
  Frame();
  EXPECT_FLOAT_EQ(follow->currentOrbitX, 45);
}

TEST_F(Garage, TheAutopilotBuysTheNextModelFliesItAndUpgradesItBetweenMissions) {
  Play(0, 1);
  Save().coins = 2500;
  app::Autopilot pilot(eng, 3);
  ASSERT_TRUE(AutopilotUntil(
      pilot, [&] { return ctl->state() == GS::LaunchPrep; }, 60 * 60));
  EXPECT_TRUE(Save().IsDroneUnlocked(1));
  EXPECT_EQ(Save().selectedDroneID, 1);
  EXPECT_EQ(Body()->myDroneID, 1);
  // What was left after the model (1500) and the shop paid for one 800-coin step of the new one.
  int steps = 0;
  for (const char* attr : UpgradeManager::kAttributes) steps += Save().GetUpgradeLevel(1, attr) - 1;
  EXPECT_EQ(steps, 1);
  EXPECT_LT(Save().coins, 800);
  EXPECT_EQ(pilot.shopping().dronesBought, 1);
  EXPECT_EQ(pilot.shopping().upgradesBought, 1);
}

TEST_F(Garage, AMenuSwitchOverAPausedFlightKeepsTheDroneInTheAir) {
  Play(0, 1);
  LaunchKamikaze();
  Seconds(0.5f);
  engine::GameObject* flying = ctl->currentActiveBody.get();
  const engine::Vec3 at = ctl->transform().position();
  ctl->PauseGame();
  MenuManager::Instance()->OpenPanel(MenuManager::kSettingsPanel);
  Frames(3);
  EXPECT_EQ(ctl->currentActiveBody.get(), flying);
  EXPECT_LT(glm::distance(ctl->transform().position(), at), 1e-3f);
}

}  // namespace
