// Every screen of the main scene, at the phone sizes the game is laid out for: each active
// label's drawn text stays inside the screen and inside its own rectangle. Screens are rows of
// the table below (a name and the way there from a fresh mission scene); a new screen is a new
// row.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/garage/CustomizationManager.h"
#include "game/garage/GarageManager.h"
#include "game/menus/MenuManager.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RankCarousel.h"
#include "game/world/FinalTarget.h"
#include "game/world/MissileSpawner.h"
#include "support/ScenarioFixture.h"
#include "support/ScreenFit.h"

namespace {

using game::DroneController;
using game::MenuManager;
using scenario::GS;

class ScreenFit;

struct Screen {
  const char* name;
  // Reaches the screen; the walk checks it once the frames given here have run.
  std::function<void(ScreenFit&)> reach;
};

struct Size {
  int width, height;
};

class ScreenFit : public scenario::ScenarioTest,
                  public ::testing::WithParamInterface<std::tuple<Size, Screen>> {
 public:
  void SetUp() override {
    MenuManager::hasSeenIntro = true;
    ScenarioTest::SetUp();
  }
  // Levels of the first playthrough: index 1 (missiles, fuel) unless a screen says otherwise.
  void Open(int level = 1) {
    Play(0, level);
    if (auto* spawner = eng.FindObjectOfType<game::MissileSpawner>()) spawner->missilePrefabs.clear();
    Seconds(0.8f);  // the play panel slides in
  }
  void OpenTab(int panel) {
    Open();
    TapControl(MenuManager::Instance()->tabButtons[static_cast<size_t>(panel)]);
    Seconds(0.8f);
  }
  void Flight() {
    Open();
    LaunchKamikaze();
    Seconds(1);
  }
  void Victory() {
    Flight();
    for (auto* t : eng.FindObjectsOfType<game::FinalTarget>()) t->TakeDamage(t->maxHealth);
    for (int i = 0; i < 60 * 5 && !ctl->endGamePanel->activeInHierarchy(); ++i) Frame();
    Seconds(0.5f);
  }
  void Defeat() {
    Flight();
    ctl->currentReserves = 1;
    ctl->ExplodeDrone(DroneController::kOutOfFuelObstacleReason);
    Seconds(1);
  }
  using scenario::ScenarioTest::Frame;
  using scenario::ScenarioTest::Seconds;
  using scenario::ScenarioTest::Tap;
  using scenario::ScenarioTest::TapControl;
  DroneController* controller() { return ctl; }
  engine::Engine& engine() { return eng; }
};

const Screen kScreens[] = {
    {"MenuOpening",
     [](ScreenFit& s) {
       MenuManager::hasSeenIntro = false;
       s.Open();
       s.Seconds(2);
     }},
    {"PlayTab", [](ScreenFit& s) { s.Open(); }},
    {"ShopTab", [](ScreenFit& s) { s.OpenTab(MenuManager::kShopPanel); }},
    {"GarageTab", [](ScreenFit& s) { s.OpenTab(MenuManager::kGaragePanel); }},
    {"GarageLockedPremiumModel",
     [](ScreenFit& s) {
       s.OpenTab(MenuManager::kGaragePanel);
       for (int i = 0; i < 3; ++i) game::GarageManager::Instance()->NextDrone();
       s.Seconds(0.5f);
     }},
    {"GarageCustomization",
     [](ScreenFit& s) {
       s.OpenTab(MenuManager::kGaragePanel);
       s.TapControl(game::GarageManager::Instance()->openCustomizationButton);
       game::CustomizationManager::Instance()->SelectCategory("Wing-Middle", "بال میانی");
       game::CustomizationManager::Instance()->NextPart();
       s.Seconds(0.5f);
     }},
    {"ChallengesTab", [](ScreenFit& s) { s.OpenTab(MenuManager::kChallengesPanel); }},
    {"Settings",
     [](ScreenFit& s) {
       s.Open();
       MenuManager::Instance()->OpenPanel(MenuManager::kSettingsPanel);
       s.Seconds(0.8f);
     }},
    {"TutorialPlayTab", [](ScreenFit& s) { s.Open(0); }},
    {"LaunchPreparation",
     [](ScreenFit& s) {
       s.Open();
       s.Tap();
       s.Seconds(0.5f);
     }},
    {"Flight", [](ScreenFit& s) { s.Flight(); }},
    {"FlightDodges",
     [](ScreenFit& s) {
       s.Flight();
       DroneController* c = s.controller();
       c->RegisterDodge(c->transform().TransformPoint({-6, 0, -3}));
       c->RegisterDodge(c->transform().TransformPoint({6, 0, -3}));
       s.Seconds(0.4f);  // at full size
     }},
    {"OutOfFuel",
     [](ScreenFit& s) {
       s.Flight();
       s.controller()->currentFuel = 0.001f;
       s.Seconds(0.2f);
     }},
    {"Pause",
     [](ScreenFit& s) {
       s.Flight();
       s.TapControl(s.controller()->pauseButton);
       s.Seconds(0.3f);
     }},
    {"RankBrowser",
     [](ScreenFit& s) {
       s.Open();
       s.engine().FindObjectOfType<game::RankCarousel>()->OpenPanel();
       s.Seconds(0.5f);
     }},
    {"RankBrowserTopRank",
     [](ScreenFit& s) {
       s.Open();
       game::SaveManager::Instance()->missionsCompleted = 500;
       s.engine().FindObjectOfType<game::RankCarousel>()->OpenPanel();
       s.Seconds(0.5f);
     }},
    {"Promotion",
     [](ScreenFit& s) {
       game::SaveManager::Instance()->pendingPromotionRank = 6;
       s.Open();
       s.Seconds(1.5f);
     }},
    {"Profile",
     [](ScreenFit& s) {
       s.Open();
       auto* profile = s.engine().FindObjectOfType<game::ProfileManager>();
       profile->OpenProfile();
       // As long a name as the field takes.
       profile->nameInputField->SetText(
           "\u0641\u0631\u0645\u0627\u0646\u062F\u0647 \u0634\u062C\u0627\u0639 "
           "\u06A9\u0648\u0647\u0633\u062A\u0627\u0646\u06CC");
       profile->SaveName();
       profile->nameInputField->SetText(
           "\u0641\u0631\u0645\u0627\u0646\u062F\u0647 \u0634\u062C\u0627\u0639 "
           "\u06A9\u0648\u0647\u0633\u062A\u0627\u0646\u06CC");
       s.Seconds(0.3f);
     }},
    {"Victory", [](ScreenFit& s) { s.Victory(); }},
    {"Defeat", [](ScreenFit& s) { s.Defeat(); }},
};

TEST_P(ScreenFit, EveryLabelFitsItsBoxAndTheScreen) {
  const auto& [size, screen] = GetParam();
  eng.input().SetScreenSize(size.width, size.height);
  screen.reach(*this);
  if (HasFatalFailure()) return;
  for (const std::string& misfit : screenfit::Misfits(eng)) ADD_FAILURE() << misfit;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit,
                         ::testing::Combine(::testing::Values(Size{540, 960}, Size{1080, 1920}),
                                            ::testing::ValuesIn(kScreens)),
                         [](const auto& info) {
                           const Size& s = std::get<0>(info.param);
                           return std::string(std::get<1>(info.param).name) + "_" + std::to_string(s.width) +
                                  "x" + std::to_string(s.height);
                         });

}  // namespace
