// Renders every screen the game can reach, each from a fresh save on the real scenes, offscreen,
// and lays them out captioned in one PNG grid (contact_sheet.png in the output folder, beside the
// full-size shots): the loading screen, a frame of the intro film, the menu's opening and each of
// its tabs, the garage with its panels, the shop's top and end, challenges, ranks, profile,
// settings, every tutorial prompt, a flight over each level, pause, the CCTV replay, victory, the
// sponsor card, defeat, the promotion, the special offer and the energy popup.
//
// usage: contact_sheet [--out DIR] [--size WxH]   (defaults: /tmp/pahpad-contact-sheet, 540x960)
//        contact_sheet --compose DIR              (the grid again from the shots a run left in DIR)
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/ScrollRect.h"
#include "game/garage/CustomizationManager.h"
#include "game/garage/GarageManager.h"
#include "game/menus/MenuManager.h"
#include "game/mission/MissionHud.h"
#include "game/menus/SettingsManager.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RankCarousel.h"
#include "game/save/SaveManager.h"
#include "game/shop/AdManager.h"
#include "game/shop/ShopManager.h"
#include "game/shop/SpecialOfferManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/world/FinalTarget.h"
#include "game/world/MissileSpawner.h"
#include "game/world/ReplaySystem.h"
#include "tools/shots/OffscreenShots.h"
#include "tools/shots/SheetGrid.h"

namespace {

using game::DroneController;
using game::MenuManager;
using game::TutorialManager;
using GS = DroneController::GameState;

constexpr int kLevels = 12;

class Sheet {
 public:
  explicit Sheet(shots::Shots& s) : s_(s) {}

  engine::Engine& eng() { return s_.engine(); }
  void Seconds(float t) { s_.Frames(static_cast<int>(t * 60 + 0.5f)); }

  // A fresh save with enough to spend, the intro film seen, the menu's opening over, on `level`.
  DroneController* Menu(int level = 1, int drone = 0) {
    eng().run().Get<game::MenuRunState>().hasSeenIntro = true;
    eng().run().Get<game::OfferRunState>().hasShownOfferThisSession = true;
    s_.FreshSave();
    engine::Preferences::Of(eng()).SetInt(TutorialManager::kHasSeenIntroVideoKey, 1);
    auto* save = game::SaveManager::Instance();
    save->coins = 2500;
    save->diamonds = 60;
    DroneController* ctl = s_.Play(drone, level);
    if (auto* energy = game::EnergyManager::Instance()) energy->AddEnergy(5, false);
    Seconds(0.8f);
    return ctl;
  }
  void Tab(int panel) {
    Menu();
    MenuManager::Instance()->OpenPanel(panel);
    Seconds(0.8f);
  }
  void TapControl(const engine::Component* control) {
    engine::Vec2 at;
    if (!app::Autopilot::ScreenCentre(control, at)) {
      std::printf("not on screen: %s\n", control ? control->gameObject().name().c_str() : "<none>");
      return;
    }
    s_.Tap(at);
  }
  // From the play tab to free flight: a tap on the launch site, the booster held for a second.
  DroneController* Fly(int level) {
    DroneController* ctl = Menu(level);
    if (!ctl) return nullptr;
    if (level == 0)
      if (TutorialManager* t = TutorialManager::Instance()) {
        t->SetButtonsLockState(false);
        eng().Destroy(&t->gameObject());
        s_.Frames(1);
      }
    if (auto* spawner = eng().FindObjectOfType<game::MissileSpawner>(); spawner && level == 1)
      spawner->missilePrefabs.clear();
    s_.Tap(s_.Sky());
    eng().input().PointerDown(0, s_.Sky());
    s_.Frames(60);
    eng().input().PointerUp(0, s_.Sky());
    Seconds(1.2f);
    return ctl;
  }
  // Every target struck: the CCTV replay, then the victory screen.
  void StrikeAll() {
    for (auto* t : eng().FindObjectsOfType<game::FinalTarget>()) t->TakeDamage(t->maxHealth);
  }
  // Frames until done() holds, at most `frames` of them.
  template <class Done>
  void Until(Done done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) s_.Frames(1);
  }
  // A flight on the second level won: every target struck, up to the victory screen.
  DroneController* Win() {
    DroneController* ctl = Fly(1);
    StrikeAll();
    if (ctl) Until([ctl] { return ctl->endGamePanel->activeInHierarchy(); }, 60 * 8);
    return ctl;
  }
  // The first level's guided flow until `step` is under way with its prompt typed, each prompt
  // on the way answered with the gesture its finger shows.
  void Guide(int step) {
    Menu(0);
    TutorialManager* t = TutorialManager::Instance();
    if (!t) return;
    engine::Input& in = eng().input();
    for (int frames = 0; frames < 60 * 60;) {
      const int now = t->currentStep();
      if (now == step && !t->isTyping()) break;
      if (t->isTyping() || !t->isFingerShown() || (now != 3 && now != 7 && now != 14 && now != 22)) {
        s_.Frames(1);
        ++frames;
        continue;
      }
      const engine::Vec2 at = now == 3 || now == 7 ? t->AnchorA() : t->AnchorB();
      in.PointerDown(0, at);
      if (now == 7) s_.Frames(59);
      if (now == 14 || now == 22) {
        const engine::Vec2 axis = now == 14 ? engine::Vec2(1, 0) : engine::Vec2(0, 1);
        for (int f = 1; f <= 10; ++f) {
          s_.Frames(1);
          in.PointerMove(0, at + axis * (8.0f * static_cast<float>(f)));
        }
      }
      s_.Frames(1);
      in.PointerUp(0, in.mousePosition());
      s_.Frames(1);
      frames += 70;
    }
    Seconds(0.2f);
  }

 private:
  shots::Shots& s_;
};

struct Screen {
  std::string name;
  std::function<void(Sheet&)> reach;
};

std::vector<Screen> Screens() {
  std::vector<Screen> out = {
      {"loading",
       [](Sheet& s) {
         s.Menu();
         s.eng().scenes().LoadSceneNow("Loading");
         s.Seconds(1.5f);
       }},
      {"film",
       [](Sheet& s) {
         s.Menu(0);
         engine::Preferences::Of(s.eng()).SetInt(TutorialManager::kHasSeenIntroVideoKey, 0);
         s.eng().scenes().LoadSceneNow("MainMenu");
         s.Seconds(14);
       }},
      {"menu opening",
       [](Sheet& s) {
         s.Menu();
         s.eng().run().Get<game::MenuRunState>().hasSeenIntro = false;
         s.eng().scenes().LoadSceneNow("MainMenu");
         s.Seconds(2);
       }},
      {"play tab", [](Sheet& s) { s.Menu(); }},
      {"play tab 3s",
       [](Sheet& s) {
         s.Menu();
         s.Seconds(3.5f);
       }},
      {"shop top", [](Sheet& s) { s.Tab(MenuManager::kShopPanel); }},
      {"shop end",
       [](Sheet& s) {
         s.Tab(MenuManager::kShopPanel);
         game::ShopManager::Instance()->shopScrollRect->SetVerticalNormalizedPosition(0);
         s.Seconds(0.3f);
       }},
      {"garage", [](Sheet& s) { s.Tab(MenuManager::kGaragePanel); }},
      {"garage upgrades",
       [](Sheet& s) {
         s.Menu();
         auto* save = game::SaveManager::Instance();
         for (int i = 0; i < 3; ++i) save->UpgradeAttribute(0, "Engine");
         save->UpgradeAttribute(0, "Battery");
         MenuManager::Instance()->OpenPanel(MenuManager::kGaragePanel);
         s.Seconds(0.8f);
       }},
      {"garage parts",
       [](Sheet& s) {
         s.Tab(MenuManager::kGaragePanel);
         s.TapControl(game::GarageManager::Instance()->openCustomizationButton);
         game::CustomizationManager::Instance()->SelectCategory("Wings", "بال ها");
         game::CustomizationManager::Instance()->NextPart();
         s.Seconds(0.6f);
       }},
      {"garage premium",
       [](Sheet& s) {
         s.Tab(MenuManager::kGaragePanel);
         for (int i = 0; i < 3; ++i) game::GarageManager::Instance()->NextDrone();
         s.Seconds(0.6f);
       }},
      {"challenges", [](Sheet& s) { s.Tab(MenuManager::kChallengesPanel); }},
      {"ranks",
       [](Sheet& s) {
         s.Menu();
         s.eng().FindObjectOfType<game::RankCarousel>()->OpenPanel();
         s.Seconds(0.6f);
       }},
      {"profile",
       [](Sheet& s) {
         s.Menu();
         s.eng().FindObjectOfType<game::ProfileManager>()->OpenProfile();
         s.Seconds(0.5f);
       }},
      {"settings",
       [](Sheet& s) {
         s.Menu();
         if (auto* settings = game::SettingsManager::Instance()) settings->OpenSettings();
         s.Seconds(1);
       }},
      {"energy popup",
       [](Sheet& s) {
         s.Menu();
         auto& energy = *game::EnergyManager::Instance();
         energy.OpenEnergyDetails();
         energy.outOfEnergyPopup->SetActive(true);
         s.Seconds(0.8f);
       }},
      {"offer",
       [](Sheet& s) {
         s.Menu();
         s.eng().run().Get<game::OfferRunState>().hasShownOfferThisSession = false;
         s.eng().scenes().LoadSceneNow("MainMenu");
         s.Seconds(0.2f);
         MenuManager::Instance()->OpenPanel(MenuManager::kShopPanel);
         s.Seconds(6.5f);
       }},
      {"promotion",
       [](Sheet& s) {
         s.Menu();
         game::SaveManager::Instance()->pendingPromotionRank = 6;
         s.eng().scenes().LoadSceneNow("MainMenu");
         s.Seconds(1.5f);
       }},
      {"tutorial play tab", [](Sheet& s) { s.Menu(0); }},
  };
  for (int step : {3, 7, 14, 22, 29})
    out.push_back({"tutorial step " + std::to_string(step), [step](Sheet& s) { s.Guide(step); }});
  for (int level = 0; level < kLevels; ++level)
    out.push_back({"level " + std::to_string(level + 1), [level](Sheet& s) { s.Fly(level); }});
  out.push_back({"pause", [](Sheet& s) {
                   if (DroneController* ctl = s.Fly(1)) s.TapControl(ctl->Hud().flight.pauseButton.get());
                   s.Seconds(0.3f);
                 }});
  out.push_back(
      {"replay", [](Sheet& s) {
         s.Fly(1);
         s.StrikeAll();
         s.Until([] { return game::ReplaySystem::Instance() && game::ReplaySystem::Instance()->isReplaying; },
                 300);
         s.Seconds(0.6f);
       }});
  out.push_back({"victory", [](Sheet& s) {
                   s.Win();
                   s.Seconds(0.5f);
                 }});
  out.push_back({"sponsor card", [](Sheet& s) {
                   DroneController* ctl = s.Win();
                   s.Until([] { return game::AdManager::Instance()->IsLoaded(); }, 300);
                   s.Seconds(0.5f);
                   if (ctl) ctl->doubleRewardButton->GetComponent<engine::Button>()->Press();
                   s.Seconds(1.5f);
                 }});
  out.push_back({"defeat", [](Sheet& s) {
                   if (DroneController* ctl = s.Fly(1)) {
                     ctl->currentReserves = 1;
                     ctl->ExplodeDrone(DroneController::kOutOfFuelObstacleReason);
                   }
                   s.Seconds(1.5f);
                 }});
  return out;
}

// "03_menu_opening.png" for the third screen.
std::string ShotName(int index, const std::string& screen) {
  char file[96];
  std::snprintf(file, sizeof file, "%02d_%s.png", index, screen.c_str());
  for (char* c = file; *c; ++c)
    if (*c == ' ') *c = '_';
  return file;
}

constexpr const char* kCaptionFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

shots::SheetGrid Grid() { return shots::SheetGrid(8, 270, 480, 30); }

}  // namespace

int main(int argc, char** argv) {
  // --compose DIR: lays out the shots a run left in DIR again, without rendering.
  if (argc == 3 && std::string(argv[1]) == "--compose") {
    const std::filesystem::path dir = argv[2];
    shots::SheetGrid grid = Grid();
    int index = 0;
    for (const Screen& screen : Screens()) grid.Add(dir / ShotName(++index, screen.name), screen.name);
    return grid.Write(dir / "contact_sheet.png", kCaptionFont) ? 0 : 1;
  }
  return shots::Run(argc, argv, "contact_sheet", [](shots::Shots& s) {
    Sheet sheet(s);
    shots::SheetGrid grid = Grid();
    int status = 0;
    int index = 0;
    for (const Screen& screen : Screens()) {
      screen.reach(sheet);
      const std::string file = ShotName(++index, screen.name);
      status |= s.Shoot(file) ? 0 : 1;
      grid.Add(s.out() / file, screen.name);
    }
    if (!grid.Write(s.out() / "contact_sheet.png", kCaptionFont)) status |= 1;
    return status;
  });
}
