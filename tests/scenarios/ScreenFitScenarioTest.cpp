// Every screen of the main scene, at the phone sizes the game is laid out for: each active
// label's drawn text stays inside the screen and inside its own rectangle, and what the tutorial
// lays over a screen (its dialog, its pointing hand over the whole of its mime) hides no label, nor
// do the flight's bars.
// Screens are rows of the table below (a name, the way there from a fresh mission scene and any
// checks of its own); a new screen is a new row.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/video/VideoPlayer.h"
#include "game/garage/CustomizationManager.h"
#include "game/garage/GarageManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/SettingsManager.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/RankCarousel.h"
#include "game/world/FinalTarget.h"
#include "game/world/MissileSpawner.h"
#include "game/world/ReplaySystem.h"
#include "support/ScenarioFixture.h"
#include "support/ScreenFit.h"

namespace {

using engine::Vec2;
using game::DroneController;
using game::MenuManager;
using game::TutorialManager;
using scenario::GS;
using screenfit::Box;

class ScreenFit;

struct Screen {
  const char* name;
  // Reaches the screen; the walk checks it once the frames given here have run.
  std::function<void(ScreenFit&)> reach;
  // What else must hold on this screen: one line per fault.
  std::function<std::vector<std::string>(ScreenFit&)> alsoCheck = nullptr;
  // A label that crawls through its viewport (the news ticker's headline): it may run past the
  // viewport's ends, which clip it; it must still fit its own box.
  const char* crawlingLabel = nullptr;
};

struct Size {
  int width, height;
};

class ScreenFit : public scenario::ScenarioTest,
                  public ::testing::WithParamInterface<std::tuple<Size, Screen>> {
 public:
  void SetUp() override {
    eng.run().Get<game::MenuRunState>().hasSeenIntro = true;
    ScenarioTest::SetUp();
  }
  // The menu's opening plays, as on a first start of the app.
  void FirstStartOfTheApp() { eng.run().Get<game::MenuRunState>().hasSeenIntro = false; }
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
  // The CCTV replay of the winning hit, before the victory screen.
  void Replay() {
    Flight();
    for (auto* t : eng.FindObjectsOfType<game::FinalTarget>()) t->TakeDamage(t->maxHealth);
    for (int i = 0;
         i < 60 * 5 && !(game::ReplaySystem::Instance() && game::ReplaySystem::Instance()->isReplaying); ++i)
      Frame();
    ASSERT_TRUE(game::ReplaySystem::Instance()->isReplaying);
    Seconds(0.3f);  // the headline still stands, before it crawls
    ASSERT_FALSE(ctl->endGamePanel->activeInHierarchy());
  }
  // The second drone of a later level in flight: the first one lost, the reserve launched.
  void ReserveFlight() {
    Open(4);
    LaunchKamikaze();
    Seconds(1);
    ctl->ExplodeDrone(DroneController::kObstacleReason);
    for (int i = 0; i < 60 * 5 && ctl->state() != GS::LaunchPrep; ++i) Frame();
    ASSERT_EQ(ctl->state(), GS::LaunchPrep);
    Seconds(0.5f);
    eng.input().PointerDown(0, kSky);
    Frames(60);
    eng.input().PointerUp(0, kSky);
    Frame();
    ASSERT_EQ(ctl->state(), GS::Flying);
    Seconds(1);
  }
  // The settings opened from their button over the launch site.
  void SettingsOverLaunchSite() {
    Open();
    engine::GameObject* button = eng.Find("Mission/HUD/SettingsButton");
    ASSERT_NE(button, nullptr);
    TapControl(button->GetComponent<engine::Button>());
    Seconds(0.8f);
    ASSERT_TRUE(game::SettingsManager::Instance()->IsPanelOpen());
  }
  void Defeat() {
    Flight();
    ctl->currentReserves = 1;
    ctl->ExplodeDrone(DroneController::kOutOfFuelObstacleReason);
    Seconds(1);
  }
  // The first level's guided flow up to `step` (3, 7, 14, 22 or 29: a prompt typed, with its
  // finger but for the last). `holding` keeps the finger down on the second prompt's spot: the
  // booster runs.
  void Guide(int step, bool holding = false) {
    Open(0);
    ASSERT_TRUE(GuideTutorialTo(step)) << "step " << TutorialManager::Instance()->currentStep();
    Seconds(0.2f);
    if (!holding) return;
    eng.input().PointerDown(0, TutorialManager::Instance()->AnchorA());
    Seconds(0.5f);
    ASSERT_EQ(ctl->state(), GS::Boosting);
  }
  // The intro film of a first run, with its skip button showing.
  void Film() {
    engine::Preferences::Of(eng).SetInt(TutorialManager::kHasSeenIntroVideoKey, 0);
    game::SaveManager::Instance()->currentPlayingLevel = 0;
    eng.scenes().LoadSceneNow(scene);
    TutorialManager& t = *TutorialManager::Instance();
    t.videoPlayer->url = "video/test_pattern.mp4";
    t.videoPlayer->isLooping = true;
    Seconds(10.3f);
    ASSERT_TRUE(t.isFilmPlaying());
    ASSERT_TRUE(t.skipButton->gameObject().activeInHierarchy());
  }
  using scenario::ScenarioTest::Frame;
  using scenario::ScenarioTest::Frames;
  using scenario::ScenarioTest::Seconds;
  using scenario::ScenarioTest::Tap;
  using scenario::ScenarioTest::TapControl;
  DroneController* controller() { return ctl; }
  engine::Engine& engine() { return eng; }
};

// The screen-pixel box of what the meshes under `root` draw, seen by `cam`.
void AddProjected(const engine::Camera& cam, const engine::Transform& t, Box& box) {
  if (!t.gameObject().activeInHierarchy()) return;
  std::array<engine::Vec3, 8> corners;
  if (const auto* r = t.gameObject().GetComponent<engine::MeshRenderer>();
      r && r->WorldBoundsCorners(corners)) {
    for (const engine::Vec3& corner : corners) {
      const engine::Vec3 p = cam.WorldToScreenPoint(corner);
      if (p.z > 0) box.Add(Vec2(p));
    }
  }
  for (const engine::Transform* child : t.children()) AddProjected(cam, *child, box);
}

Box Projected(const engine::Camera& cam, const engine::GameObject& root) {
  Box box;
  AddProjected(cam, root.transform(), box);
  return box;
}

// In flight the tutorial leaves the targets in sight: each target still standing, and its red arrow
// once shown, clear of the dialog, and the arrow clear of every label (the flight's read-outs).
std::vector<std::string> TargetsInSight(ScreenFit& s) {
  std::vector<std::string> out;
  const engine::Camera* cam = engine::Camera::Main(s.engine());
  if (!cam) return {"no main camera"};
  const TutorialManager& t = *TutorialManager::Instance();
  const Box dialog = screenfit::ScreenBox(*t.dialogPanel->GetComponent<engine::RectTransform>());
  for (game::FinalTarget* target : s.engine().FindObjectsOfType<game::FinalTarget>()) {
    if (target->isTargetHit) continue;
    const std::string name = target->gameObject().name();
    const Box body = Projected(*cam, *target->normalModel);
    if (body.Empty()) out.push_back(name + " is not in sight");
    if (body.Meets(dialog)) out.push_back("the dialog lies over " + name);
    if (!target->redArrowIndicator || !target->redArrowIndicator->activeInHierarchy()) continue;
    const Box arrow = Projected(*cam, *target->redArrowIndicator);
    if (arrow.Meets(dialog)) out.push_back("the dialog lies over " + name + "'s red arrow");
    for (const std::string& h : screenfit::Hidden(s.engine(), name + "'s red arrow", arrow)) out.push_back(h);
  }
  return out;
}

// The flight's bars (the booster's tank, the fuel) lie over none of the read-outs.
std::vector<std::string> BarsHideNoLabel(ScreenFit& s) {
  std::vector<std::string> out;
  const DroneController* c = s.controller();
  for (const auto& [name, slider] : {std::pair{"the booster's tank", c->Hud().flight.boostSlider.get()},
                                     std::pair{"the fuel bar", c->Hud().flight.fuelSlider.get()}}) {
    if (!slider || !slider->gameObject().activeInHierarchy()) continue;
    const Box bar = screenfit::ScreenBox(*slider->GetComponent<engine::RectTransform>());
    for (const std::string& h : screenfit::Hidden(s.engine(), name, bar, &slider->gameObject()))
      out.push_back(h);
  }
  return out;
}

// What the tutorial lays over the screen: its dialog, and its pointing hand wherever its mime takes
// it (pressed and sprung up to 1.15 of its size on its spot for the tap and the hold, swept 150
// pixels either way along the drag's axis for the drags).
std::vector<std::string> TutorialCovers(engine::Engine& eng) {
  const TutorialManager* t = TutorialManager::Instance();
  if (!t) return {};
  std::vector<std::string> out;
  const auto add = [&](const std::vector<std::string>& v) { out.insert(out.end(), v.begin(), v.end()); };
  if (t->dialogPanel && t->dialogPanel->activeInHierarchy())
    add(screenfit::Hidden(eng, "the dialog",
                          screenfit::ScreenBox(*t->dialogPanel->GetComponent<engine::RectTransform>()),
                          t->dialogPanel.get()));
  if (t->isFingerShown()) {
    const Box now = screenfit::ScreenBox(*t->pointerFinger);
    const Vec2 at = t->fingerPosition();
    // The hand placed at p with scale s: its box at this frame's place and scale, moved and scaled.
    const auto hand = [&](Vec2 p, float s) {
      const float k = s / t->fingerScale();
      return Box{p + (now.min - at) * k, p + (now.max - at) * k};
    };
    std::vector<Box> boxes;
    const int step = t->currentStep();
    if (step == 14 || step == 22) {
      const Vec2 axis = step == 14 ? Vec2(1, 0) : Vec2(0, 1);
      for (float side : {-1.0f, 1.0f}) boxes.push_back(hand(t->AnchorB() + axis * (150 * side), 1));
    } else {
      boxes.push_back(hand(at, 1.15f));
    }
    for (const Box& b : boxes)
      add(screenfit::Hidden(eng, "the pointing hand", b, &t->pointerFinger->gameObject()));
  }
  return out;
}

// The HUD pieces that no covering screen shows over, and those of the launch site that a launch
// takes away (paths from the scene root).
const std::vector<std::string> kSpeedReadout = {"Mission/HUD/SpeedText", "Mission/HUD/SpeedText/Unit"};
const std::vector<std::string> kMissionReadouts = {"Mission/HUD/SpeedText", "Mission/HUD/SpeedText/Unit",
                                                   "Mission/HUD/ReservesText", "Mission/HUD/ObjectiveText"};

std::function<std::vector<std::string>(ScreenFit&)> NoneOf(std::string where,
                                                           std::vector<std::string> pieces) {
  return [where = std::move(where), pieces = std::move(pieces)](ScreenFit& s) {
    return screenfit::ShownAmong(s.engine(), where, pieces);
  };
}

template <class... Checks>
std::function<std::vector<std::string>(ScreenFit&)> AllOf(Checks... checks) {
  return [=](ScreenFit& s) {
    std::vector<std::string> out;
    for (const auto& check : {std::function<std::vector<std::string>(ScreenFit&)>(checks)...})
      for (std::string& line : check(s)) out.push_back(std::move(line));
    return out;
  };
}

const Screen kScreens[] = {
    {"MenuOpening",
     [](ScreenFit& s) {
       s.FirstStartOfTheApp();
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
    {"TutorialFilm", [](ScreenFit& s) { s.Film(); }},
    {"TutorialPrompt1", [](ScreenFit& s) { s.Guide(3); }},
    {"TutorialPrompt2", [](ScreenFit& s) { s.Guide(7); }},
    {"TutorialPrompt2Boosting", [](ScreenFit& s) { s.Guide(7, /*holding=*/true); }},
    {"TutorialPrompt3", [](ScreenFit& s) { s.Guide(14); }, TargetsInSight},
    {"TutorialPrompt4", [](ScreenFit& s) { s.Guide(22); }, TargetsInSight},
    {"TutorialPrompt5", [](ScreenFit& s) { s.Guide(29); }, TargetsInSight},
    {"LaunchPreparation",
     [](ScreenFit& s) {
       s.Open();
       s.Tap();
       s.Seconds(0.5f);
     },
     AllOf(BarsHideNoLabel,
           NoneOf("during the launch preparation",
                  {"Mission/HUD/UserProfilePanel", "MainMenu/Panels/PlayPanel/IntroFilmButton"}))},
    {"SettingsOverLaunchSite", [](ScreenFit& s) { s.SettingsOverLaunchSite(); },
     NoneOf("under the open settings", {"Mission/HUD/ClickToStartText"})},
    {"ReserveFlight", [](ScreenFit& s) { s.ReserveFlight(); },
     NoneOf("in the reserve drone's flight", {"Mission/HUD/SettingsButton"})},
    {"CCTVReplay", [](ScreenFit& s) { s.Replay(); }, NoneOf("over the CCTV replay", kMissionReadouts),
     "CCTV/Screen/Ticker/Crawl/NewsText"},
    {"Flight", [](ScreenFit& s) { s.Flight(); }, BarsHideNoLabel},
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
     },
     BarsHideNoLabel},
    {"Pause",
     [](ScreenFit& s) {
       s.Flight();
       s.TapControl(s.controller()->Hud().flight.pauseButton);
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
    {"Victory", [](ScreenFit& s) { s.Victory(); }, NoneOf("over the victory screen", kSpeedReadout)},
    {"Defeat", [](ScreenFit& s) { s.Defeat(); }, NoneOf("over the defeat screen", kSpeedReadout)},
};

TEST_P(ScreenFit, EveryLabelFitsItsBoxAndTheScreen) {
  const auto& [size, screen] = GetParam();
  eng.input().SetScreenSize(size.width, size.height);
  screen.reach(*this);
  if (HasFatalFailure()) return;
  for (const std::string& misfit : screenfit::Misfits(eng)) {
    const bool crawls = screen.crawlingLabel &&
                        misfit.rfind(std::string(screen.crawlingLabel) + ": leaves the viewport", 0) == 0;
    if (!crawls) ADD_FAILURE() << misfit;
  }
  for (const std::string& hidden : TutorialCovers(eng)) ADD_FAILURE() << hidden;
  if (screen.alsoCheck)
    for (const std::string& fault : screen.alsoCheck(*this)) ADD_FAILURE() << fault;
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
