// A first playthrough on the real main scene, headless, with touches where the player sees the
// controls: pause and settings through the tabs, the out-of-fuel fall, low flight into a wall,
// HUD buttons under the finger, the reserve drone's launch, the end screen's texts, the victory
// without a replay and the tab bar's own sounds.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/JuicyButton.h"
#include "game/menus/LaunchPulse.h"
#include "game/menus/MenuManager.h"
#include "game/mission/MissionBridge.h"
#include "game/world/FinalTarget.h"
#include "game/world/LevelInfoUI.h"
#include "game/world/MissileSpawner.h"
#include "game/world/PathAnimator.h"
#include "game/world/ReplaySystem.h"
#include "support/ScenarioFixture.h"

namespace {

using game::DroneController;
using game::MenuManager;
using scenario::GS;

class Playthrough : public scenario::ScenarioTest {
 protected:
  void SetUp() override {
    eng.run().Get<game::MenuRunState>().hasSeenIntro = true;
    ScenarioTest::SetUp();
  }
  static bool Visible(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Visible(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  MenuManager& Menu() { return *MenuManager::Instance(); }
  engine::Button* Tab(int i) { return Menu().tabButtons[static_cast<size_t>(i)]; }
  // The level's missile defence stays silent: these flights are about other things.
  void SilenceDefence() {
    if (auto* spawner = eng.FindObjectOfType<game::MissileSpawner>()) spawner->missilePrefabs.clear();
  }
  // Flying on level index 1, the defence silent.
  void Fly() {
    Play(0, 1);
    SilenceDefence();
    LaunchKamikaze();
  }
  // The highest point of the ground under (x, z), found from far above.
  float GroundHeight(float x, float z) {
    std::vector<engine::RaycastHit> hits;
    eng.GetSystem<engine::PhysicsWorld>()->RaycastAll({x, 500, z}, {0, -1, 0}, hits, 1000);
    float top = -1e9f;
    for (const auto& h : hits)
      if (h.gameObject() && h.gameObject()->CompareTag("Ground")) top = std::max(top, h.point.y);
    return top;
  }
  // Whether a frozen game shows the panel that lets the player go on.
  void ExpectNeverFrozenWithoutPausePanel(const std::string& step) {
    if (eng.time().timeScale != 0) return;
    const bool onPlayTab = Menu().currentOpenPanelIndex == MenuManager::kPlayPanel;
    EXPECT_TRUE(!onPlayTab || Visible(ctl->pausePanel.get()))
        << step << ": frozen on the play tab without the pause panel";
    EXPECT_FALSE(onPlayTab && Visible(ctl->Hud().launchSite.clickToStartText))
        << step << ": 'tap to start' over a frozen flight";
  }
};

// ---- pause, settings and the tabs ---------------------------------------------------------------

struct TapRoute {
  const char* name;
  std::vector<int> tabs;  // tabs tapped after the pause panel's settings button, in order
};

class PauseRoutes : public Playthrough, public ::testing::WithParamInterface<TapRoute> {};

TEST_P(PauseRoutes, BackOnThePlayTabThePausePanelShowsAndResumeFlies) {
  Fly();
  TapControl(ctl->Hud().flight.pauseButton);
  ASSERT_EQ(ctl->state(), GS::Paused);
  TapControl(ctl->pauseSettingsButton);
  Seconds(0.6f);  // the tab bar slides in on real time
  ExpectNeverFrozenWithoutPausePanel("settings");
  for (int tab : GetParam().tabs) {
    TapControl(Tab(tab));
    Seconds(0.6f);
    ExpectNeverFrozenWithoutPausePanel("tab " + std::to_string(tab));
  }
  EXPECT_EQ(Menu().currentOpenPanelIndex, MenuManager::kPlayPanel);
  EXPECT_EQ(ctl->state(), GS::Paused);
  EXPECT_TRUE(Visible(ctl->pausePanel.get()));
  EXPECT_FALSE(Visible(ctl->Hud().launchSite.clickToStartText));

  const engine::Vec3 before = ctl->transform().position();
  TapControl(ctl->resumeButton);
  EXPECT_EQ(ctl->state(), GS::Flying);
  EXPECT_EQ(eng.time().timeScale, 1);
  Frames(10);
  EXPECT_GT(engine::Distance(before, ctl->transform().position()), 1);
  // The menu's bars leave the flight again.
  Seconds(0.6f);
  engine::Vec2 at;
  EXPECT_FALSE(app::Autopilot::ScreenCentre(Tab(MenuManager::kPlayPanel), at) && at.y > 0)
      << "the tab bar stays over the resumed flight";
}

INSTANTIATE_TEST_SUITE_P(Routes, PauseRoutes,
                         ::testing::Values(TapRoute{"StraightBack", {MenuManager::kPlayPanel}},
                                           TapRoute{"ThroughShopAndGarage",
                                                    {MenuManager::kShopPanel, MenuManager::kGaragePanel,
                                                     MenuManager::kPlayPanel}},
                                           TapRoute{"ThroughChallengesTwice",
                                                    {MenuManager::kChallengesPanel, MenuManager::kPlayPanel,
                                                     MenuManager::kShopPanel, MenuManager::kPlayPanel}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the out-of-fuel fall ---------------------------------------------------------------------

TEST_F(Playthrough, TheOutOfFuelFallEndsOnTheGroundAndPaysNothingAfter) {
  Fly();
  ctl->currentFuel = 0.001f;
  Frame();
  ASSERT_EQ(ctl->state(), GS::OutOfFuel);
  const int coins = game::SaveManager::Instance()->coins;
  ctl->RegisterDodge(ctl->transform().TransformPoint({-5, 0, -3}));
  EXPECT_EQ(game::SaveManager::Instance()->coins, coins) << "a dodge paid while the drone falls";

  int frames = 0;
  for (; frames < 60 * 5 && ctl->state() == GS::OutOfFuel; ++frames) {
    const engine::Vec3 p = ctl->transform().position();
    ASSERT_GT(p.y, GroundHeight(p.x, p.z) - 0.5f) << "under the ground after " << frames << " frames";
    Frame();
  }
  ASSERT_EQ(ctl->state(), GS::Exploded);
  EXPECT_LT(frames, 60 * 4) << "the fall ran its whole time instead of ending on the ground";
  EXPECT_EQ(ctl->lastLossReason, DroneController::kFallReason);
  ctl->RegisterDodge(ctl->transform().TransformPoint({-5, 0, -3}));
  EXPECT_EQ(game::SaveManager::Instance()->coins, coins) << "a dodge paid after the drone was lost";
}

// ---- low flight into a wall -------------------------------------------------------------------

TEST_F(Playthrough, FlyingLowIntoAWallCrashesAsItDoesHigher) {
  for (float height : {1.0f, 1.5f, 3.0f}) {
    Fly();
    engine::Transform& d = ctl->transform();
    const engine::Vec3 p = d.position();
    const float ground = GroundHeight(p.x, p.z + 6);
    ASSERT_GT(ground, -1e8f);
    d.SetPositionAndRotation({p.x, ground + height, p.z}, engine::Euler(0, 0, 0));
    engine::GameObject* wall = eng.CreateObject("Wall");
    wall->transform().SetPosition({p.x, ground + 4, p.z + 6});
    wall->AddComponent<engine::BoxCollider>()->size = {8, 8, 0.5f};
    for (int i = 0; i < 30 && ctl->state() == GS::Flying; ++i) {
      d.SetPosition({d.position().x, ground + height, d.position().z});
      Frame();
    }
    EXPECT_EQ(ctl->state(), GS::Exploded) << "at height " << height;
    EXPECT_EQ(ctl->lastLossReason, DroneController::kObstacleReason) << "at height " << height;
  }
}

// ---- HUD buttons never steer ------------------------------------------------------------------

TEST_F(Playthrough, APressOnAHudButtonNeverSteers) {
  Fly();
  for (engine::Button* button :
       {ctl->Hud().powerUps.nitroButton.get(), ctl->Hud().powerUps.shieldButton.get(),
        ctl->Hud().flight.pauseButton.get()}) {
    ASSERT_TRUE(Visible(button)) << button->gameObject().name();
    engine::Vec2 at;
    ASSERT_TRUE(app::Autopilot::ScreenCentre(button, at));
    eng.input().PointerDown(0, at);
    for (int i = 1; i <= 20; ++i) {
      eng.input().PointerMove(
          0, at + engine::Vec2(-12.0f * static_cast<float>(i), -20.0f * static_cast<float>(i)));
      Frame();
      ASSERT_LT(glm::length(ctl->inputVector), 0.01f) << button->gameObject().name() << " frame " << i;
    }
    eng.input().PointerUp(0, at + engine::Vec2(-240, -400));
    Frame();
    // Released off the button: no click, the flight goes on.
    ASSERT_EQ(ctl->state(), GS::Flying);
  }
  // A press off the UI still steers.
  eng.input().PointerDown(0, kSky);
  for (int i = 1; i <= 20; ++i) {
    eng.input().PointerMove(0, kSky + engine::Vec2(10.0f * static_cast<float>(i), 0));
    Frame();
  }
  EXPECT_GT(ctl->inputVector.x, 0.2f);
  eng.input().PointerUp(0, kSky);
  Frame();
}

// ---- the launch button ---------------------------------------------------------------------------

// The play tab's launch button breathes, and a tap on it is the tap on the launch site: it starts
// the launch preparation (nothing on the button takes the touch), and the button goes with the menu.
TEST_F(Playthrough, ATapOnTheLaunchButtonStartsTheLaunchAndTheButtonBreathes) {
  Play(0, 1);
  Seconds(1);
  engine::GameObject* button = eng.Find("MainMenu/Panels/PlayPanel/PreLaunch/LaunchButton");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(Visible(button));
  // Over one breath (1.6 s) its scale runs from its resting 1 up to 1 + the swell, 6 %.
  float least = 10, most = 0;
  for (int i = 0; i < 100; ++i) {
    Frame();
    least = std::min(least, button->transform().localScale().x);
    most = std::max(most, button->transform().localScale().x);
  }
  EXPECT_NEAR(least, 1.0f, 0.005f);
  EXPECT_NEAR(most, 1.06f, 0.005f);
  EXPECT_NEAR(game::LaunchPulse::Breath(0.4f, 1.6f), 0.5f, 1e-5f);
  EXPECT_NEAR(game::LaunchPulse::Breath(1.6f, 1.6f), 0.0f, 1e-5f);

  engine::Vec2 at;
  ASSERT_TRUE(app::Autopilot::ScreenCentre(button->GetComponentInChildren<engine::Text>(), at));
  eng.input().PointerDown(0, at);
  Frame();
  eng.input().PointerUp(0, at);
  Frame();
  EXPECT_EQ(ctl->state(), GS::LaunchPrep);
  Seconds(0.5f);
  EXPECT_FALSE(Visible(button));
}

// ---- the level strip stays with the menu ------------------------------------------------------

TEST_F(Playthrough, AReserveDronesLaunchShowsNoLevelStrip) {
  Fly();
  game::LevelInfoUI* info = game::LevelInfoUI::Instance();
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(Visible(info->uiContainer.get()));
  ctl->ExplodeDrone(DroneController::kObstacleReason);
  for (int i = 0; i < 60 * 4 && ctl->state() != GS::LaunchPrep; ++i) {
    Frame();
    ASSERT_FALSE(Visible(info->uiContainer.get())) << "the level strip shows after a loss";
  }
  ASSERT_EQ(ctl->state(), GS::LaunchPrep);
  Seconds(0.5f);
  EXPECT_FALSE(Visible(info->uiContainer.get()))
      << "the level strip shows in the reserve's launch preparation";
}

// ---- numbers in Persian phrases ---------------------------------------------------------------

TEST_F(Playthrough, NumbersInPersianPhrasesReadInOrder) {
  Play(0, 1);
  // "wage: N coins", restored on the end screen: "coins" shaped, the digits, then "level wage:".
  ctl->currentMatchEarnedCoins = 140;
  ctl->ResetDoubleRewardButtonState();
  EXPECT_EQ(ctl->achievementText->text(),
            "\uFEEA\uFB91\uFEB3 \u06F1\u06F4\u06F0 :\uFEEA\uFEE0\uFEA3\uFEAE\uFEE3 "
            "\uFEA9\uFEB0\uFEE4\uFE98\uFEB3\uFEA9");
  // "wage received: N coins" of the end screen, between its stored fragments.
  ctl->ShowVictoryUI();
  EXPECT_EQ(ctl->achievementText->text(),
            "\uFEEA\uFB91\uFEB3 \u06F1\u06F4\u06F0 :\uFE96\uFED3\uFE8E\uFBFE\uFEAD\uFEA9 "
            "\uFEA9\uFEB0\uFEE4\uFE98\uFEB3\uFEA9");
  // "fleet N of M" with numbers of two digits.
  ctl->baseDronesInLevel = 13;
  ctl->currentReserves = 12;
  ctl->UpdateReservesUI();
  const bool perk = game::SaveManager::Instance()->hasExtraDronePerk;
  EXPECT_EQ(ctl->Hud().flight.reservesText->text(),
            std::string(perk ? "\u06F1\u06F4" : "\u06F1\u06F3") +
                " \uFEAF\uFE8D \u06F1\u06F2 \uFEE5\uFE8E\uFB94\uFEED\uFE8E\uFEE7");
  // "your spoils rose by 20 percent!"
  ctl->OnAdRewardSuccess();
  EXPECT_EQ(
      ctl->achievementText->text(),
      "!\uFE96\uFED3\uFE8E\uFBFE \uFEB6\uFBFE\uFE8D\uFEB0\uFED3\uFE8D \uFEAA\uFEBB\uFEAD\uFEA9 \u06F2\u06F0 "
      "\uFE8E\uFEE4\uFEB7 \uFEE2\uFBFE\uFE8E\uFEE8\uFECF");
}

// Texts of the shipped scene that are shaped when shown hold no digits: digits shaped with a
// phrase come out reversed.
TEST_F(Playthrough, ShippedTextsShapedWhenShownHoldNoDigits) {
  game::LevelInfoUI* info = game::LevelInfoUI::Instance();
  ASSERT_NE(info, nullptr);
  auto hasDigit = [](const std::string& s) {
    if (std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
    for (const char* d : {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"})
      if (s.find(d) != std::string::npos) return true;
    return false;
  };
  for (const std::string& t : info->newsTexts) EXPECT_FALSE(hasDigit(t)) << t;
  for (const std::string& t : info->levelLocations) EXPECT_FALSE(hasDigit(t)) << t;
  for (const char* t : {DroneController::kTapToStartText, DroneController::kTouchToFlyText,
                        DroneController::kHoldToFlyText, DroneController::kRequestingVideoText,
                        DroneController::kNoInternetText, DroneController::kNoAdSystemText,
                        DroneController::kLevelWagePrefix, DroneController::kLevelWageSuffix})
    EXPECT_FALSE(hasDigit(t)) << t;
}

// ---- victory while no replay exists -----------------------------------------------------------

TEST_F(Playthrough, WithoutAReplayTheStruckTargetStaysAWreckWhereItWasStruck) {
  // A level whose target moves along a path.
  int level = -1;
  game::FinalTarget* target = nullptr;
  for (int i = 1; i < 12 && !target; ++i) {
    Play(0, i);
    for (auto* t : eng.FindObjectsOfType<game::FinalTarget>())
      if (t->targetAnimator) {
        target = t;
        level = i;
      }
  }
  ASSERT_NE(target, nullptr) << "no level has a moving target";
  SilenceDefence();
  // A scene without the replay.
  if (auto* replay = game::ReplaySystem::Instance()) eng.Destroy(replay);
  Frame();
  ASSERT_EQ(game::ReplaySystem::Instance(), nullptr);
  // Let it move off its start, then strike it.
  Seconds(3);
  const engine::Vec3 struckAt = target->transform().position();
  for (auto* t : eng.FindObjectsOfType<game::FinalTarget>())
    if (t != target) t->TakeDamage(t->maxHealth);
  ctl->flow().ChangeTo(GS::Flying);
  target->TakeDamage(target->maxHealth);
  ASSERT_EQ(ctl->state(), GS::Won) << "level " << level;
  for (int i = 0; i < 60 * 3 && !Visible(ctl->endGamePanel.get()); ++i) {
    ASSERT_TRUE(target->isTargetHit) << "the struck target stands intact again, frame " << i;
    Frame();
  }
  ASSERT_TRUE(Visible(ctl->endGamePanel.get()));
  EXPECT_TRUE(target->isTargetHit);
  EXPECT_LT(engine::Distance(target->transform().position(), struckAt), 0.5f)
      << "the wreck is not where the target was struck";
  if (target->destroyedModel) {
    EXPECT_TRUE(Visible(target->destroyedModel.get()));
  }
}

// ---- the tab bar's own sounds -----------------------------------------------------------------

TEST_F(Playthrough, EachTabPlaysItsOwnTabSound) {
  using Sound = game::JuicyButton::ButtonSoundType;
  const std::pair<int, Sound> expected[] = {{MenuManager::kShopPanel, Sound::LogisticsTab},
                                            {MenuManager::kGaragePanel, Sound::EquipmentTab},
                                            {MenuManager::kPlayPanel, Sound::OperationTab},
                                            {MenuManager::kChallengesPanel, Sound::ChallengeTab}};
  game::AudioManager* audio = game::AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  for (auto [tab, sound] : expected) {
    auto* juicy = Tab(tab)->GetComponent<game::JuicyButton>();
    ASSERT_NE(juicy, nullptr) << tab;
    EXPECT_EQ(juicy->soundType, sound) << "tab " << tab;
  }
  // Every tab clip is there and differs from the standard click.
  for (const auto* clip : {&audio->logisticsTabSound, &audio->equipmentTabSound, &audio->operationTabSound,
                           &audio->challengeTabSound}) {
    ASSERT_TRUE(*clip) << clip->path;
    EXPECT_NE(clip->path, audio->standardClickSound.path);
  }
}

// ---- the end screen's buttons ----------------------------------------------------------------

// Bottom-left and top-right corners of a control on the canvas.
std::pair<engine::Vec2, engine::Vec2> CanvasRect(const engine::Component& c) {
  engine::Vec2 corners[4];
  c.GetComponent<engine::RectTransform>()->GetCanvasCorners(corners);
  return {corners[0], corners[2]};
}

TEST_F(Playthrough, EveryButtonOfTheEndScreenStandsApart) {
  Play(0, 1);
  ctl->currentMatchEarnedCoins = 40;
  for (bool victory : {false, true}) {
    if (victory)
      ctl->ShowVictoryUI();
    else
      ctl->ShowDefeatUI(DroneController::kObstacleReason);
    Frame();
    std::vector<engine::Button*> shown;
    for (auto* b : ctl->endGamePanel->GetComponentsInChildren<engine::Button>())
      if (Visible(b)) shown.push_back(b);
    ASSERT_GE(shown.size(), 2u);
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const auto [a0, a1] = CanvasRect(*shown[i]);
        const auto [b0, b1] = CanvasRect(*shown[j]);
        const bool apart = a1.x <= b0.x || b1.x <= a0.x || a1.y <= b0.y || b1.y <= a0.y;
        EXPECT_TRUE(apart) << (victory ? "victory: " : "defeat: ") << shown[i]->gameObject().name()
                           << " overlaps " << shown[j]->gameObject().name();
      }
  }
}

// ---- no two ground planes at one height --------------------------------------------------------

TEST_F(Playthrough, NoTwoFlatSurfacesOfALevelShareAHeightWhereTheyOverlap) {
  for (int level = 0; level < 12; ++level) {
    Play(0, level);
    struct Flat {
      std::string name;
      engine::Vec2 min, max;
      float y;
    };
    std::vector<Flat> flats;
    for (auto* r : eng.FindObjectsOfType<engine::MeshRenderer>()) {
      auto* f = r->GetComponent<engine::MeshFilter>();
      const engine::Mesh* mesh = f ? f->GetMesh() : nullptr;
      if (!mesh || mesh->vertices().empty() || !r->gameObject().activeInHierarchy()) continue;
      engine::Vec3 lo(1e9f), hi(-1e9f);
      for (const engine::Vec3& v : mesh->vertices()) {
        const engine::Vec3 w = r->transform().TransformPoint(v);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      // A flat surface wider than a road: the ground, the sea, a yard.
      if (hi.y - lo.y < 0.01f && hi.x - lo.x > 20 && hi.z - lo.z > 20)
        flats.push_back({r->gameObject().name(), {lo.x, lo.z}, {hi.x, hi.z}, lo.y});
    }
    for (size_t i = 0; i < flats.size(); ++i)
      for (size_t j = i + 1; j < flats.size(); ++j) {
        const Flat &a = flats[i], &b = flats[j];
        const bool overlap = a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
        EXPECT_FALSE(overlap && std::fabs(a.y - b.y) < 0.1f)
            << "level index " << level << ": " << a.name << " and " << b.name << " at height " << a.y;
      }
  }
}

// ---- the mission HUD stays with the launch site -------------------------------------------------

TEST_F(Playthrough, TheMissionHudGivesWayToTheMenusPanelsItsOpeningAndTheEndScreen) {
  // The rank box and the settings button belong to the play tab, the read-outs to the mission.
  auto playTabHud = [&] {
    return std::vector<const engine::GameObject*>{
        ctl->Hud().launchSite.userProfilePanel.get(),
        ctl->Hud().launchSite.settingsButton ? &ctl->Hud().launchSite.settingsButton->gameObject() : nullptr};
  };
  auto readouts = [&] {
    std::vector<const engine::GameObject*> objs;
    for (const auto& r : ctl->Hud().flight.missionReadouts) objs.push_back(r.get());
    return objs;
  };
  Play(0, 1);
  Seconds(0.6f);
  ASSERT_EQ(ctl->Hud().flight.missionReadouts.size(), 2u);
  for (const auto* o : playTabHud()) EXPECT_TRUE(Visible(o)) << "play tab: " << o->name() << " hidden";
  for (const auto* o : readouts()) EXPECT_FALSE(Visible(o)) << "play tab: " << o->name() << " over the menu";
  for (int panel : {MenuManager::kShopPanel, MenuManager::kGaragePanel, MenuManager::kChallengesPanel}) {
    TapControl(Tab(panel));
    Seconds(0.6f);
    for (const auto* o : playTabHud()) EXPECT_FALSE(Visible(o)) << "panel " << panel << ": " << o->name();
    for (const auto* o : readouts()) EXPECT_FALSE(Visible(o)) << "panel " << panel << ": " << o->name();
    TapControl(Tab(MenuManager::kPlayPanel));
    Seconds(0.6f);
    for (const auto* o : playTabHud()) EXPECT_TRUE(Visible(o)) << "back from " << panel << ": " << o->name();
  }
  // The menu's opening.
  eng.run().Get<game::MenuRunState>().hasSeenIntro = false;  // the opening plays again
  eng.scenes().LoadSceneNow(scene);
  Frames(30);
  ctl = DroneController::Instance();
  ASSERT_TRUE(game::MissionBridge::IsCinematicIntroActive());
  for (const auto* o : playTabHud()) EXPECT_FALSE(Visible(o)) << "opening: " << o->name();
  for (const auto* o : readouts()) EXPECT_FALSE(Visible(o)) << "opening: " << o->name();
  Seconds(5);
  ASSERT_FALSE(game::MissionBridge::IsCinematicIntroActive());
  for (const auto* o : playTabHud()) EXPECT_TRUE(Visible(o)) << "after the opening: " << o->name();
  // The launch preparation shows the read-outs.
  Tap();
  ASSERT_EQ(ctl->state(), GS::LaunchPrep);
  Frame();
  for (const auto* o : readouts()) EXPECT_TRUE(Visible(o)) << "launch preparation: " << o->name();
  // Pause panel and end screen.
  Fly();
  TapControl(ctl->Hud().flight.pauseButton);
  Frame();  // the HUD follows on the frame after the click
  for (const auto& r : ctl->Hud().flight.missionReadouts)
    EXPECT_FALSE(Visible(r.get())) << "pause: " << r->name();
  TapControl(ctl->resumeButton);
  Frame();
  for (const auto& r : ctl->Hud().flight.missionReadouts)
    EXPECT_TRUE(Visible(r.get())) << "flight: " << r->name();
  ctl->currentReserves = 1;
  ctl->ExplodeDrone(DroneController::kObstacleReason);
  Frame();
  ASSERT_TRUE(Visible(ctl->endGamePanel.get()));
  for (const auto& r : ctl->Hud().flight.missionReadouts)
    EXPECT_FALSE(Visible(r.get())) << "end screen: " << r->name();
}

// ---- labels over the world stay legible ---------------------------------------------------------

// Every label of the mission HUD and the level panel with nothing of its own behind it (no image
// on it or above it under its canvas) carries an outline or a shadow.
TEST_F(Playthrough, LabelsDrawnOverTheWorldCarryATextEffect) {
  Play(0, 1);
  int checked = 0;
  for (const char* root : {"Mission/HUD", "MainMenu/Panels/PlayPanel/PreLaunch"}) {
    engine::GameObject* top = eng.activeScene().FindPath(root);
    ASSERT_NE(top, nullptr) << root;
    for (auto* text : top->GetComponentsInChildren<engine::Text>(true)) {
      bool backed = false;
      for (const engine::Transform* t = &text->transform();
           t && !t->gameObject().GetComponent<engine::Canvas>(); t = t->parent())
        backed = backed || t->gameObject().GetComponent<engine::Image>() != nullptr;
      if (backed) continue;
      ++checked;
      EXPECT_NE(text->GetComponent<engine::TextEffect>(), nullptr) << text->gameObject().name();
    }
  }
  EXPECT_GE(checked, 8);
}

}  // namespace
