// Whole missions on the real main scene, headless: the autopilot flying the levels, the end of a
// mission won or lost, its rewards and end screen, and the level list and level spawning of a
// fresh save.
#include <algorithm>
#include <string>

#include "app/Autopilot.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Network.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/effects/HeightmapTerrain.h"
#include "game/menus/MenuManager.h"
#include "game/mission/drones/DronePart.h"
#include "game/shop/AdManager.h"
#include "game/text/PersianTextEngine.h"
#include "game/world/FinalTarget.h"
#include "game/world/LevelButtonManager.h"
#include "game/world/LevelInfoUI.h"
#include "game/world/LevelManager.h"
#include "game/world/LevelSpawner.h"
#include "support/ScenarioFixture.h"

namespace {

using game::DroneController;
using game::PersianTextEngine;
using scenario::GS;

class MissionEnd : public scenario::ScenarioTest {
 protected:
  static std::string Shown(const engine::Text* t) { return t ? t->text() : "<none>"; }
  static std::string Shown(const engine::GameObject* go) {
    return Shown(go ? go->GetComponent<engine::Text>() : nullptr);
  }
  static bool Visible(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Visible(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  game::SaveManager& Save() { return *game::SaveManager::Instance(); }
};

TEST_F(MissionEnd, TheAutopilotWinsTheTutorialForTheRewardsAndTheNextLevel) {
  eng.run().Get<game::MenuRunState>().hasSeenIntro = false;  // a first start of the app: the opening plays
  Play(0, 0);
  ASSERT_EQ(Save().coins, 0);
  app::Autopilot pilot(eng, 1);
  ASSERT_TRUE(AutopilotUntil(
      pilot, [&] { return EndScreenShown(); }, 60 * 40))
      << pilot.phase();

  EXPECT_EQ(ctl->state(), GS::Won);
  EXPECT_EQ(ctl->missionResult(), "won");
  EXPECT_EQ(ctl->currentMatchEarnedCoins, 140);
  EXPECT_EQ(Save().coins, 140 + 100);  // the victory, then the save's own win bonus
  EXPECT_EQ(Save().currentPlayingLevel, 1);
  EXPECT_EQ(Save().maxUnlockedLevel, 1);
  EXPECT_EQ(Shown(ctl->endTitleText), DroneController::kVictoryTitle);
  EXPECT_EQ(Shown(ctl->reasonText), DroneController::kVictoryReason);
  EXPECT_EQ(Shown(ctl->achievementText), std::string(DroneController::kCoinsLinePrefix) +
                                             "\u06F1\u06F4\u06F0" + DroneController::kCoinsLineSuffix);
  EXPECT_TRUE(Visible(ctl->nextLevelButton));
  EXPECT_TRUE(Visible(ctl->doubleRewardButton));
  EXPECT_FALSE(Visible(ctl->restartButton));
  EXPECT_FALSE(Visible(ctl->reviveButtonObj));
  const std::string dump = eng.DumpState();
  EXPECT_NE(dump.find("\"missionResult\":\"won\""), std::string::npos);
  EXPECT_NE(dump.find("\"currentMatchEarnedCoins\":140"), std::string::npos);
  EXPECT_NE(
      dump.find("\"endScreen\":{\"shown\":true,\"title\":\"" + std::string(DroneController::kVictoryTitle)),
      std::string::npos);

  // The autopilot watches the bonus video (a fifth of 140 is 28), then goes on through the
  // next-level button: the scene comes back on level index 1.
  ASSERT_TRUE(AutopilotUntil(
      pilot, [&] { return ctl && ctl->state() == GS::PlayTabSelected; }, 60 * 15));
  EXPECT_EQ(pilot.shopping().bonusesTaken, 1);
  EXPECT_EQ(Save().coins, 140 + 100 + 28);
  auto* spawner = eng.FindObjectOfType<game::LevelSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->spawnedIndex(), 1);
  EXPECT_EQ(ctl->currentMatchEarnedCoins, 0);
  EXPECT_NE(eng.DumpState().find("\"level\":{\"index\":1,\"template\":\"Levels/Level02\"}"),
            std::string::npos);
}

TEST_F(MissionEnd, ACrashIntoTheGroundLosesTheDroneAndTheNextOneWaitsOnTheLauncher) {
  Play(0, 1);
  const int reserves = ctl->currentReserves;
  LaunchKamikaze();
  // A gentle glide down (a tenth of full deflection): the drone settles onto the ground rather
  // than flying nose first into it.
  eng.input().PointerDown(0, {540, 900});
  Frame();
  eng.input().PointerMove(0, {540, 900 - 77});
  for (int i = 0; i < 60 * 20 && ctl->state() == GS::Flying; ++i) Frame();
  eng.input().PointerUp(0, {540, 900 - 77});
  ASSERT_EQ(ctl->state(), GS::Exploded);
  EXPECT_EQ(ctl->lastLossReason, PersianTextEngine::Fix(game::DronePart::kGroundReason));
  EXPECT_EQ(ctl->currentReserves, reserves - 1);
  EXPECT_FALSE(Visible(ctl->endGamePanel));
  EXPECT_NE(eng.DumpState().find("\"missionResult\":null"), std::string::npos);
  Seconds(2.7f);
  EXPECT_EQ(ctl->state(), GS::LaunchPrep);
}

TEST_F(MissionEnd, ADroneFlownIntoATerrainHillCrashes) {
  // A ridge rising along the flight from the ground to 200 m over 60 m, across the drone's path:
  // terrain tagged as ground loses the drone to the ground, untagged terrain as an obstacle.
  const std::pair<const char*, std::string> cases[] = {
      {"Ground", PersianTextEngine::Fix(game::DronePart::kGroundReason)},
      {"Untagged", DroneController::kObstacleReason}};
  for (const auto& [tag, reason] : cases) {
    Play(0, 1);
    LaunchKamikaze();
    auto ramp = engine::Texture::Create(2, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 2; ++x)
        ramp->SetPixel(x, y, engine::Color::White() * (static_cast<float>(y) / 7.0f));
    const engine::Vec3 at = ctl->transform().position();
    engine::GameObject* hill = eng.CreateObject("Hill");
    hill->SetTag(tag);
    hill->transform().SetPosition(engine::Vec3(at.x - 100, 0, at.z + 25));
    hill->AddComponent<engine::MeshFilter>();
    auto* terrain = hill->AddComponent<game::HeightmapTerrain>();
    terrain->heightmap.asset = ramp;
    terrain->width = 200;
    terrain->length = 60;
    terrain->heightMultiplier = 200;
    terrain->resolution = 20;
    for (int i = 0; i < 180 && ctl->state() == GS::Flying; ++i) Frame();
    ASSERT_EQ(ctl->state(), GS::Exploded) << tag;
    EXPECT_EQ(ctl->lastLossReason, reason) << tag;
    eng.Destroy(hill);
  }
}

TEST_F(MissionEnd, AnIntermediateTargetStruckByTheLastDroneEndsInTheFleetDefeat) {
  Play(0, 3);  // two targets
  app::Autopilot pilot(eng, 2);
  ASSERT_TRUE(AutopilotUntil(
      pilot, [&] { return ctl->state() == GS::Flying; }, 60 * 10));
  ctl->currentReserves = 1;  // this drone is the last of the fleet
  ASSERT_TRUE(AutopilotUntil(
      pilot, [&] { return EndScreenShown(); }, 60 * 30))
      << pilot.phase();

  EXPECT_EQ(ctl->missionResult(), "lost");
  EXPECT_EQ(ctl->currentReserves, 0);
  // The strike was paid although the mission is lost (and any dodges on the way).
  EXPECT_GE(ctl->currentMatchEarnedCoins, 40);
  EXPECT_EQ((ctl->currentMatchEarnedCoins - 40) % 10, 0);
  EXPECT_EQ(Shown(ctl->endTitleText), DroneController::kDefeatTitle);
  EXPECT_EQ(Shown(ctl->reasonText),
            std::string(DroneController::kDefeatReasonPrefix) + DroneController::kFleetDestroyedReason);
  EXPECT_TRUE(Visible(ctl->reviveButtonObj));
  EXPECT_EQ(Shown(ctl->reviveCostText), "۱");
  EXPECT_TRUE(Visible(ctl->restartButton));
  EXPECT_FALSE(Visible(ctl->nextLevelButton));
  int standing = 0;
  for (auto* t : eng.FindObjectsOfType<game::FinalTarget>()) standing += t->isTargetHit ? 0 : 1;
  EXPECT_EQ(standing, 1);
  EXPECT_NE(eng.DumpState().find("\"missionResult\":\"lost\""), std::string::npos);
}

TEST_F(MissionEnd, ALevelIndexPastTheLastPlaysTheLastLevel) {
  Play(0, 40);
  auto* spawner = eng.FindObjectOfType<game::LevelSpawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->spawnedIndex(), spawner->levelCount() - 1);
  EXPECT_EQ(spawner->levelCount(), 12);
  EXPECT_NE(spawner->spawnedLevel(), nullptr);
  EXPECT_GE(eng.FindObjectsOfType<game::FinalTarget>().size(), 1u);
  // The panel still tells the saved level's own number, place and the last news text.
  auto* info = game::LevelInfoUI::Instance();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Shown(info->levelNumberText), "۴۱" + PersianTextEngine::Fix(" ماموریت "));
  EXPECT_EQ(Shown(info->locationText), PersianTextEngine::Fix(info->levelLocations[40 % 7]));
  EXPECT_EQ(Shown(info->newsTextUI), PersianTextEngine::Fix(info->newsTexts.back()));
}

TEST_F(MissionEnd, AFreshSaveListsTwelveLevelsTheFirstGreenAndTheRestLocked) {
  Play(0, 0);
  Frames(3);
  auto* list = game::LevelManager::Instance();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->contentPanel);
  std::vector<engine::GameObject*> buttons;
  for (engine::Transform* t : list->contentPanel->transform().children())
    if (t->gameObject().activeSelf()) buttons.push_back(&t->gameObject());
  ASSERT_EQ(buttons.size(), 12u);
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::GameObject& b = *buttons[i];
    const bool first = i == 0;
    EXPECT_EQ(b.GetComponent<engine::Image>()->color, first ? list->newLevelColor : list->lockedColor) << i;
    EXPECT_EQ(b.GetComponent<engine::Button>()->interactable, first) << i;
    EXPECT_EQ(b.transform().Find("LockImage")->gameObject().activeSelf(), !first) << i;
    EXPECT_EQ(b.transform().Find("LevelText")->gameObject().activeSelf(), first) << i;
  }
  EXPECT_EQ(buttons[0]->transform().Find("LevelText")->gameObject().GetComponent<engine::Text>()->text(),
            "۱");
  ASSERT_TRUE(list->levelScrollRect);
  EXPECT_NEAR(list->levelScrollRect->horizontalNormalizedPosition(), 0, 1e-3);

  // With every level won the list opens them all and scrolls to its end.
  Save().maxUnlockedLevel = 12;
  Play(0, 11);
  Frames(3);
  list = game::LevelManager::Instance();
  for (engine::Transform* t : list->contentPanel->transform().children()) {
    if (!t->gameObject().activeSelf()) continue;
    EXPECT_EQ(t->gameObject().GetComponent<engine::Image>()->color, list->completedColor);
  }
  EXPECT_NEAR(list->levelScrollRect->horizontalNormalizedPosition(), 1, 1e-3);
}

TEST_F(MissionEnd, TheVideoBonusButtonExplainsWhyNoVideoCameAndRestoresItself) {
  Play(0, 1);
  auto& ads = engine::AdService::Of(eng);
  ads.settings.fill = false;  // the network has no video to give, and the one loaded is used up
  for (int i = 0; i < 3 && game::AdManager::Instance()->IsLoaded(); ++i) {
    ASSERT_TRUE(ads.Show(game::AdManager::Instance()->rewardedPlacementId));
    ads.Close();
    Frames(10);
  }
  ctl->currentMatchEarnedCoins = 230;
  ctl->ShowDefeatUI("x");
  auto* button = ctl->doubleRewardButton->GetComponent<engine::Button>();
  ASSERT_TRUE(Visible(ctl->doubleRewardButton));

  engine::Network::Of(eng).SetOffline(true);
  button->Press();
  EXPECT_EQ(Shown(ctl->achievementText), PersianTextEngine::Fix(DroneController::kNoInternetText));
  EXPECT_TRUE(button->interactable);

  // No video loaded: one is asked for, the button rests 5 s and comes back with the coins line.
  engine::Network::Of(eng).SetOffline(false);
  const int prepares = ads.prepareCalls();
  button->Press();
  // "tap again in 5 seconds": the end of the phrase, the digit, then its start.
  EXPECT_EQ(Shown(ctl->achievementText), PersianTextEngine::Fix(DroneController::kVideoLoadingSuffix) +
                                             "\u06F5" +
                                             PersianTextEngine::Fix(DroneController::kVideoLoadingPrefix));
  EXPECT_GT(ads.prepareCalls(), prepares);
  EXPECT_FALSE(ads.isShowing());
  EXPECT_FALSE(button->interactable);
  Seconds(4.9f);
  EXPECT_FALSE(button->interactable);
  Seconds(0.2f);
  EXPECT_TRUE(button->interactable);
  // "level wage: 230 coins", its number in Persian digits and in order.
  EXPECT_EQ(Shown(ctl->achievementText),
            "\uFEEA\uFB91\uFEB3 \u06F2\u06F3\u06F0 :\uFEEA\uFEE0\uFEA3\uFEAE\uFEE3 "
            "\uFEA9\uFEB0\uFEE4\uFE98\uFEB3\uFEA9");

  // Without an ad manager the button says so and is back after 3 s.
  eng.Destroy(&game::AdManager::Instance()->gameObject());
  Frame();
  ASSERT_EQ(game::AdManager::Instance(), nullptr);
  button->Press();
  EXPECT_EQ(Shown(ctl->achievementText), PersianTextEngine::Fix(DroneController::kNoAdSystemText));
  Seconds(3.1f);
  EXPECT_TRUE(button->interactable);

  // Nothing earned: only the requesting text, the button stays usable.
  ctl->currentMatchEarnedCoins = 0;
  button->Press();
  EXPECT_EQ(Shown(ctl->achievementText), PersianTextEngine::Fix(DroneController::kRequestingVideoText));
  EXPECT_TRUE(button->interactable);
}

TEST_F(MissionEnd, AVideoWatchedOnTheSponsorCardPaysTheBonusAndOneClosedEarlyPutsTheButtonBack) {
  Play(0, 1);
  auto& ads = engine::AdService::Of(eng);
  for (int i = 0; i < 200 && !game::AdManager::Instance()->IsLoaded(); ++i) Frame();
  ASSERT_TRUE(game::AdManager::Instance()->IsLoaded());
  ctl->currentMatchEarnedCoins = 230;
  ctl->ShowVictoryUI();
  auto* button = ctl->doubleRewardButton->GetComponent<engine::Button>();
  const int before = Save().coins;

  // Closed on the card before the reward: nothing paid, the button back at once.
  button->Press();
  ASSERT_TRUE(ads.isShowing());
  EXPECT_FALSE(button->interactable);
  Frames(30);
  ads.Close();
  Frame();
  EXPECT_EQ(Save().coins, before);
  EXPECT_TRUE(button->interactable);
  EXPECT_TRUE(Visible(ctl->doubleRewardButton));

  // The next video (requested after the close) watched to the end: a fifth of 230 is 46.
  for (int i = 0; i < 200 && !game::AdManager::Instance()->IsLoaded(); ++i) Frame();
  button->Press();
  ASSERT_TRUE(ads.isShowing());
  Seconds(ads.settings.rewardSeconds + 0.5f);
  EXPECT_FALSE(ads.isShowing());
  EXPECT_EQ(Save().coins, before + 46);
  EXPECT_EQ(ctl->currentMatchEarnedCoins, 230);
  EXPECT_FALSE(Visible(ctl->doubleRewardButton));
  EXPECT_EQ(
      Shown(ctl->achievementText),
      "!\uFE96\uFED3\uFE8E\uFBFE \uFEB6\uFBFE\uFE8D\uFEB0\uFED3\uFE8D \uFEAA\uFEBB\uFEAD\uFEA9 \u06F2\u06F0 "
      "\uFE8E\uFEE4\uFEB7 \uFEE2\uFBFE\uFE8E\uFEE8\uFECF");
}

TEST_F(MissionEnd, AWatchedVideoAddsAFifthOfTheMissionsCoinsToTheSaveOnly) {
  struct Case {
    int earned, bonus;
  } cases[] = {{230, 46}, {12, 2}, {13, 3}, {2, 0}, {0, 0}};
  Play(0, 1);
  for (const Case& c : cases) {
    EXPECT_EQ(DroneController::VideoBonus(c.earned), c.bonus) << c.earned;
    ctl->currentMatchEarnedCoins = c.earned;
    ctl->ShowVictoryUI();
    const int before = Save().coins;
    ctl->OnAdRewardSuccess();
    EXPECT_EQ(Save().coins, before + c.bonus) << c.earned;
    EXPECT_EQ(ctl->currentMatchEarnedCoins, c.earned);
    EXPECT_FALSE(Visible(ctl->doubleRewardButton));
    EXPECT_EQ(Shown(ctl->achievementText),
              "!\uFE96\uFED3\uFE8E\uFBFE \uFEB6\uFBFE\uFE8D\uFEB0\uFED3\uFE8D \uFEAA\uFEBB\uFEAD\uFEA9 "
              "\u06F2\u06F0 "
              "\uFE8E\uFEE4\uFEB7 \uFEE2\uFBFE\uFE8E\uFEE8\uFECF");
  }
  // A video closed early puts the button back at once.
  ctl->currentMatchEarnedCoins = 50;
  ctl->doubleRewardButton->GetComponent<engine::Button>()->interactable = false;
  ctl->OnAdRewardFailed();
  EXPECT_TRUE(ctl->doubleRewardButton->GetComponent<engine::Button>()->interactable);
}

TEST_F(MissionEnd, ADodgePaysAndPopsTheTextOnTheSideTheMissilePassed) {
  Play(0, 1);
  LaunchKamikaze();
  const int coins = Save().coins, rank = Save().rankScore;
  const engine::Vec3 left = ctl->transform().TransformPoint({-6, 0, -3});
  ctl->RegisterDodge(left);
  EXPECT_EQ(Save().coins, coins + 10);
  EXPECT_EQ(Save().rankScore, rank + 5);
  EXPECT_EQ(ctl->currentMatchEarnedCoins, 10);
  ASSERT_TRUE(Visible(ctl->Hud().flight.leftDodgeText));
  EXPECT_FALSE(Visible(ctl->Hud().flight.rightDodgeText));
  EXPECT_EQ(Shown(ctl->Hud().flight.leftDodgeText), DroneController::kDodgeText);
  Seconds(0.3f);
  EXPECT_NEAR(ctl->Hud().flight.leftDodgeText->transform().localScale().x, 1.2f, 0.05f);
  EXPECT_EQ(ctl->Hud().flight.leftDodgeText->transform().localScale().z, 1);
  Seconds(0.9f);  // held at full size for a second
  EXPECT_NEAR(ctl->Hud().flight.leftDodgeText->transform().localScale().y, 1.2f, 0.05f);
  Seconds(0.4f);  // and shrunk away in a fifth of one
  EXPECT_FALSE(Visible(ctl->Hud().flight.leftDodgeText));

  ctl->RegisterDodge(ctl->transform().TransformPoint({6, 0, -3}));
  EXPECT_TRUE(Visible(ctl->Hud().flight.rightDodgeText));
}

// Most of twenty seeded runs of level index 1 are won by the autopilot.
TEST_F(MissionEnd, TheAutopilotWinsLevelTwoInMostSeededRuns) {
  int wins = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    eng.random() = engine::Random(seed);
    Play(0, 1);
    Save().currentPlayingLevel = 1;
    WaitForEnergy();  // twenty missions cost more than the pool holds
    app::Autopilot pilot(eng, seed);
    ASSERT_TRUE(AutopilotUntil(
        pilot, [&] { return EndScreenShown(); }, 60 * 90))
        << seed << " " << pilot.phase();
    wins += ctl->missionResult() == "won" ? 1 : 0;
  }
  EXPECT_GT(wins, 10);
}

}  // namespace
