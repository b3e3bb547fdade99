// Energy, the daily challenges and the top bar on the real main scene, headless: what a mission
// charges and counts, the refusal at zero, the claim buttons, the top bar's level and badge, the
// energy details over the menu, the day's set across midnight, the autopilot's waiting and
// claiming, and every label of these screens inside the screen and its box at both phone sizes.
#include <string>

#include "app/Autopilot.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuManager.h"
#include "game/progression/ChallengeManager.h"
#include "game/progression/EnergyManager.h"
#include "game/shop/ShopManager.h"
#include "game/world/MissionManager.h"
#include "support/ScenarioFixture.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using game::ChallengeManager;
using game::EnergyManager;
using game::MenuManager;
using scenario::GS;

// Noon leaves twelve hours to the date change, so a test that starts here does not cross midnight
// by accident; the midnight test sets its own start instead.
const DateTime kNoon = *DateTime::FromParts(2026, 3, 20, 12, 0, 0);

// The manager accessors call Instance() anew on each use, so they follow a scene restart. A
// reference taken from them should not be held across Play, which starts a new scene.
class Progression : public scenario::ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    // Set before any Play, so the scene start already sees 2026-03-20 as today, the date GiveSet
    // stores.
    clock().FollowFrames(kNoon);
  }
  engine::Clock& clock() { return engine::Clock::Of(eng); }
  engine::Preferences& prefs() { return engine::Preferences::Of(eng); }
  EnergyManager& Energy() { return *EnergyManager::Instance(); }
  ChallengeManager& Challenges() { return *ChallengeManager::Instance(); }
  MenuManager& Menu() { return *MenuManager::Instance(); }
  // Today's set as given (the scene start keeps it: it carries today's date).
  void GiveSet(int t1, int g1, int t2, int g2, int t3, int g3) {
    // GiveSet has to run before Play, because the scene start reads these keys. With any other
    // date here the given set would be replaced by a new one.
    prefs().SetString("LastLoginDate", clock().Today().Format("yyyy-MM-dd"));
    const int types[] = {t1, t2, t3}, goals[] = {g1, g2, g3};
    // The keys count from 1 and the arrays from 0, hence i - 1. Rewards come out as 100, 200 and
    // 300 coins, so the amount paid tells which challenge was claimed.
    for (int i = 1; i <= 3; ++i) {
      const std::string m = "M" + std::to_string(i);
      prefs().SetInt(m + "_Type", types[i - 1]);
      prefs().SetInt(m + "_Goal", goals[i - 1]);
      prefs().SetInt(m + "_Reward", 100 * i);
      prefs().SetInt(m + "_IsDiamond", 0);
      // Progress and claims are zeroed here, so a test that wants a challenge ready or claimed
      // writes those keys after GiveSet, not before.
      prefs().SetInt(m + "_Progress", 0);
      prefs().SetInt(m + "_Claimed", 0);
    }
  }
  template <class P>
  bool PilotUntil(app::Autopilot& pilot, P done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      pilot.BeforeFrame();
      Frame();
      // The pilot can go on into a new scene, which has another controller. Without this refresh
      // the conditions that read ctl would look at the old one; it may also be null for a while.
      ctl = game::DroneController::Instance();
    }
    // The loop tests before a frame, so a condition met by the last allowed frame is seen only
    // here.
    return done();
  }
  std::string SpriteOf(engine::Component* c) {
    auto* image = c ? c->GetComponent<engine::Image>() : nullptr;
    return image ? image->sprite.path : "<none>";
  }
  static std::string LabelOf(engine::Button* b) {
    auto* t = b ? b->GetComponentInChildren<engine::Text>(true) : nullptr;
    return t ? t->text() : "<none>";
  }
};

TEST_F(Progression, AWonMissionChargesOneUnitAndCountsTheMissionAndItsTargets) {
  GiveSet(ChallengeManager::MissionsStarted, 2, ChallengeManager::TargetsDestroyed, 3,
          ChallengeManager::CoinsEarned, 999);
  Play(0, 0);
  // Pins the starting balance, so the 9 expected after the mission means exactly one unit charged.
  ASSERT_EQ(Energy().currentEnergy, 10);
  app::Autopilot pilot(eng, 3);
  ASSERT_TRUE(PilotUntil(
      pilot, [&] { return ctl && ctl->endGamePanel && ctl->endGamePanel->activeInHierarchy(); }, 60 * 40));
  ASSERT_EQ(ctl->missionResult(), "won");
  const int destroyed = game::MissionManager::Instance()->GetDestroyedCount();
  // With no target destroyed, the progress check below would compare 0 with 0 and prove nothing.
  ASSERT_GT(destroyed, 0);
  EXPECT_EQ(Energy().currentEnergy, 9);
  EXPECT_EQ(Challenges().GetMission(1).progress, 1);
  EXPECT_EQ(Challenges().GetMission(2).progress, destroyed);
  // The refill clock started with the launch: 15 minutes after a moment of this mission.
  EXPECT_GT(Energy().nextEnergyTime, kNoon + TimeSpan::FromMinutes(15));
  // The launch cannot be later than now, which gives the upper bound. A launch at 12:00:20 checked
  // at 12:01:00 gives 12:15:20, between 12:15:00 and 12:16:00.
  EXPECT_LE(Energy().nextEnergyTime, clock().Now() + TimeSpan::FromMinutes(15));
}

TEST_F(Progression, AtZeroEnergyTheLaunchIsRefusedAndThePilotWaitsForTheRefill) {
  prefs().SetInt("CurrentEnergy", 0);
  prefs().SetString("NextEnergyTime", (kNoon + TimeSpan::FromMinutes(6)).ToString());
  Play(0, 1);
  Tap();
  EXPECT_EQ(ctl->state(), GS::PlayTabSelected);
  // The refusal comes before any charge: the state stays on the play tab, nothing is marked as
  // consumed, and the balance stays 0 and does not go to -1.
  EXPECT_FALSE(ctl->hasConsumedEnergy);
  EXPECT_TRUE(Energy().outOfEnergyPopup->activeSelf());
  EXPECT_EQ(Energy().currentEnergy, 0);

  // Nothing to buy energy with: the pilot leaves the shop empty-handed and waits.
  game::SaveManager::Instance()->coins = 0;
  game::SaveManager::Instance()->diamonds = 0;
  app::Autopilot pilot(eng, 5);
  ASSERT_TRUE(PilotUntil(
      pilot, [&] { return pilot.phase() == "waiting for energy"; }, 60 * 20))
      << pilot.phase() << " state " << static_cast<int>(ctl->state()) << " panel "
      << Menu().currentOpenPanelIndex << " popup " << Energy().outOfEnergyPopup->activeSelf();
  EXPECT_EQ(pilot.shopping().purchases, 0);
  EXPECT_FALSE(Energy().outOfEnergyPopup->activeSelf());
  EXPECT_TRUE(Energy().energyDetailsPanel->activeSelf());  // it looks at the timer
  // Jumps the clock without running frames. The refill was due at 12:06 and the frames already run
  // have moved time past noon, so six more minutes are enough to reach it.
  clock().Advance(TimeSpan::FromMinutes(6));
  ASSERT_TRUE(PilotUntil(
      pilot, [&] { return ctl->state() == GS::LaunchPrep; }, 600));
  EXPECT_FALSE(Energy().energyDetailsPanel->activeSelf());
  EXPECT_EQ(Energy().currentEnergy, 0);  // the refilled unit paid for this launch
}

TEST_F(Progression, ClaimButtonsShowTheirThreeLooksAndAClaimPaysOnce) {
  // Together with the overrides below this gives one challenge per look: the first ready at 3 of
  // 2, the second claimed at 4 of 4, the third incomplete at 0 of 1000.
  GiveSet(ChallengeManager::NitroUses, 2, ChallengeManager::MissilesFired, 4, ChallengeManager::CoinsSpent,
          1000);
  prefs().SetInt("M1_Progress", 3);  // ready, beyond the goal
  prefs().SetInt("M2_Progress", 4);
  prefs().SetInt("M2_Claimed", 1);
  prefs().SetInt("M3_IsDiamond", 1);
  prefs().SetInt("M3_Reward", 1);
  Play(0, 1);
  Menu().OpenPanel(MenuManager::kChallengesPanel);
  Seconds(0.5f);
  ChallengeManager& c = Challenges();

  EXPECT_EQ(c.c1ProgressTxt->text(), "\u06F2/\u06F2");  // capped at the goal
  EXPECT_EQ(c.c1Slider->maxValue, 2);
  EXPECT_EQ(c.c1Slider->normalizedValue(), 1);
  EXPECT_TRUE(c.c1ClaimBtn->interactable);
  EXPECT_EQ(SpriteOf(c.c1ClaimBtn), c.claimReadySprite.path);
  // The expected labels are written as the text component holds them: joined letter forms in
  // drawing order, last letter first. The same word in normal typing order would not match.
  EXPECT_EQ(LabelOf(c.c1ClaimBtn), "ﺖﻓﺎﯾﺭﺩ");
  EXPECT_EQ(c.c1RewardText->text(), "\u06F1\u06F0\u06F0 ﻪﮑﺳ");
  // Coin rewards are yellow (235/255 green, 4/255 blue) and the diamond reward below is cyan, so
  // the colour has to follow M3_IsDiamond.
  EXPECT_EQ(c.c1RewardText->color, engine::Color(1, 0.92156863f, 0.015686275f, 1));

  EXPECT_FALSE(c.c2ClaimBtn->interactable);
  EXPECT_EQ(SpriteOf(c.c2ClaimBtn), c.claimedSprite.path);
  EXPECT_EQ(LabelOf(c.c2ClaimBtn), "ﺪﺷ ﺖﻓﺎﯾﺭﺩ");

  EXPECT_FALSE(c.c3ClaimBtn->interactable);
  EXPECT_EQ(SpriteOf(c.c3ClaimBtn), c.incompleteSprite.path);
  EXPECT_EQ(LabelOf(c.c3ClaimBtn), "ﻞﻣﺎﮐﺎﻧ");
  EXPECT_EQ(c.c3RewardText->text(), "\u06F1 ﺱﺎﻤﻟﺍ");
  EXPECT_EQ(c.c3RewardText->color, engine::Color(0, 1, 1, 1));
  // The words run in reverse drawing order, but the digits of 1000 keep their left-to-right order.
  EXPECT_EQ(c.c3Desc->text(), "ﻪﮑﺳ \u06F1\u06F0\u06F0\u06F0 ﻥﺩﺮﮐ ﺝﺮﺧ");

  game::SaveManager& save = *game::SaveManager::Instance();
  // Balances are compared with these starting values, so the checks do not depend on what the save
  // holds.
  const int coins = save.coins, diamonds = save.diamonds;
  c.c1ClaimBtn->Press();
  EXPECT_EQ(save.coins, coins + 100);
  EXPECT_FALSE(c.c1ClaimBtn->interactable);
  EXPECT_EQ(SpriteOf(c.c1ClaimBtn), c.claimedSprite.path);
  // Neither press may pay: the first challenge has just been claimed and the second was claimed
  // from the start. A wrong payment would add another 100 or 200 to the balance.
  c.c1ClaimBtn->Press();
  c.c2ClaimBtn->Press();
  EXPECT_EQ(save.coins, coins + 100);

  // Two reports of 500 coins spent complete the goal of 1000; its diamond is one diamond.
  c.AddProgress(ChallengeManager::CoinsSpent, 500);
  EXPECT_FALSE(c.c3ClaimBtn->interactable);
  c.AddProgress(ChallengeManager::CoinsSpent, 500);
  EXPECT_TRUE(c.c3ClaimBtn->interactable);
  c.c3ClaimBtn->Press();
  EXPECT_EQ(save.diamonds, diamonds + 1);
  EXPECT_EQ(save.coins, coins + 100);
}

TEST_F(Progression, ThePilotTakesReadyRewardsBetweenMissions) {
  GiveSet(ChallengeManager::NitroUses, 2, ChallengeManager::MissilesFired, 4, ChallengeManager::CoinsSpent,
          1000);
  // Progress 9 against a goal of 4 makes this the one ready challenge. Its reward is 100 * 2,
  // hence the 200 coins expected at the end.
  prefs().SetInt("M2_Progress", 9);
  Play(0, 1);
  const int coins = game::SaveManager::Instance()->coins;
  app::Autopilot pilot(eng, 2);
  // Stops at the launch, so the claim must already have been made by then and no mission earnings
  // blur the coin count.
  ASSERT_TRUE(PilotUntil(
      pilot, [&] { return ctl->state() == GS::LaunchPrep; }, 60 * 10));
  EXPECT_EQ(pilot.challengesClaimed(), 1);
  EXPECT_TRUE(Challenges().GetMission(2).claimed);
  EXPECT_EQ(game::SaveManager::Instance()->coins, coins + 200);
}

TEST_F(Progression, TheTopBarShowsTheLevelAndTheBadgeOfTheRank) {
  Play(0, 1);
  game::SaveManager& save = *game::SaveManager::Instance();
  EnergyManager& e = Energy();
  // One badge per rank milestone; without this the index 2 used below might not stand for the
  // third rank.
  ASSERT_EQ(e.smallRankSprites.size(), save.rankMilestones.size());
  // 10 wins reach the third rank (milestones 0, 3, 10, ...).
  save.missionsCompleted = 10;
  save.playerLevel = 12;
  // The fields above are written directly, so the top bar has to be told to redraw.
  save.UpdateRankIconUI();
  EXPECT_EQ(e.miniRankText->text(), "\u06F1\u06F2");
  EXPECT_EQ(e.topBarRankIcon->sprite.path, e.smallRankSprites[2].path);
  // If the second and third ranks shared a picture, the check above would pass for the wrong rank
  // as well.
  EXPECT_NE(e.smallRankSprites[2].path, e.smallRankSprites[1].path);
  // A matching path alone does not show that a picture is there, so the loaded asset is checked
  // too.
  EXPECT_TRUE(e.topBarRankIcon->sprite.asset);
  EXPECT_EQ(e.topBarEnergyNumberText->text(), "\u06F1\u06F0");
}

TEST_F(Progression, TheEnergyDetailsOpenFromTheTopBarFreeEveryTabAndCloseWithAPanelSwitch) {
  Play(0, 1);
  EnergyManager& e = Energy();
  e.openDetailsButton->Press();
  EXPECT_TRUE(e.energyDetailsPanel->activeSelf());
  // This includes the tab of the panel already open, which is otherwise locked, so any tab can be
  // used to leave the details.
  for (auto& tab : Menu().tabButtons) EXPECT_TRUE(tab->interactable);
  EXPECT_EQ(e.detailTimerText->text(), EnergyManager::kFullEnergyText);
  Menu().OpenPanel(MenuManager::kChallengesPanel);
  EXPECT_FALSE(e.energyDetailsPanel->activeSelf());
  EXPECT_FALSE(Menu().tabButtons[MenuManager::kChallengesPanel]->interactable);
  e.openDetailsButton->Press();
  e.closeDetailsButton->Press();
  EXPECT_FALSE(e.energyDetailsPanel->activeSelf());
  // Opening the details freed this tab, so closing them must lock it again while its panel is
  // still the open one.
  EXPECT_FALSE(Menu().tabButtons[MenuManager::kChallengesPanel]->interactable);
}

// Energy knows nothing of the shop: its two shop buttons ask for energy on the event channel, and the
// shop opens its list on the shop tab.
TEST_F(Progression, BothEnergyShopButtonsOpenTheShopTab) {
  Play(0, 1);
  EnergyManager& e = Energy();
  game::ShopManager& shop = *game::ShopManager::Instance();
  for (engine::Button* button : {e.detailsShopButton.get(), e.popupShopButton.get()}) {
    ASSERT_NE(button, nullptr);
    // The first pass ends with the shop open. Going back to the play panel, and waiting, makes the
    // second button prove that it opens the shop by itself.
    Menu().OpenPanel(MenuManager::kPlayPanel);
    Seconds(0.6f);
    ASSERT_FALSE(shop.shopPanel->activeInHierarchy());
    if (button == e.detailsShopButton.get())
      e.openDetailsButton->Press();
    else
      e.outOfEnergyPopup->SetActive(true);
    button->Press();
    EXPECT_FALSE(e.energyDetailsPanel->activeSelf());
    EXPECT_FALSE(e.outOfEnergyPopup->activeSelf());
    EXPECT_EQ(Menu().currentOpenPanelIndex, MenuManager::kShopPanel);
    // The panel index changes at the press; the shop list itself is checked only after time for
    // the panel change.
    Seconds(0.6f);
    EXPECT_TRUE(shop.shopPanel->activeInHierarchy());
  }
}

TEST_F(Progression, TheSetIsKeptThroughTheDayAndRedrawnWhenThePanelOpensAfterMidnight) {
  // Leaves 60 seconds of the day. Both scene starts must fit into them, and the 65 seconds run
  // later are then sure to cross midnight.
  clock().FollowFrames(*DateTime::FromParts(2026, 3, 20, 23, 59, 0));
  Play(0, 1);
  ASSERT_EQ(prefs().GetString("LastLoginDate"), "2026-03-20");
  // The set is drawn by the game here, so the type is read from it and not assumed.
  Challenges().AddProgress(Challenges().GetMission(1).type, 1);
  // A copy, not a reference: it must outlive the scene that the next Play replaces.
  const auto first = Challenges().GetMission(1);
  Play(0, 1);  // a new scene on the same day
  EXPECT_EQ(Challenges().GetMission(1).goal, first.goal);
  EXPECT_EQ(Challenges().GetMission(1).progress, 1);
  Seconds(65);  // past midnight while the scene runs: nothing changes until the panel opens
  EXPECT_EQ(prefs().GetString("LastLoginDate"), "2026-03-20");
  Menu().OpenPanel(MenuManager::kChallengesPanel);
  EXPECT_EQ(prefs().GetString("LastLoginDate"), "2026-03-21");
  EXPECT_EQ(Challenges().GetMission(1).progress, 0);
}

// Every label of the top bar, the challenges panel and the energy overlays lies inside the
// screen and inside its own box, at both phone sizes.
class ProgressionLayout : public Progression, public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(ProgressionLayout, EveryLabelFitsItsBoxAndTheScreen) {
  const engine::Vec2 screen = GetParam();
  // Set before Play, so the scene is laid out for this size from its start.
  eng.input().SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
  GiveSet(ChallengeManager::CoinsSpent, 1499, ChallengeManager::NitroUses, 4,
          ChallengeManager::TargetsDestroyed, 7);
  prefs().SetInt("M1_Reward", 749);
  Play(0, 1);
  // Large balances, like the four-digit goal above, give the labels long numbers to fit.
  game::SaveManager::Instance()->AddCoins(987654);
  game::SaveManager::Instance()->AddDiamonds(9999);
  Seconds(3);
  Energy().AddEnergy(3, true);
  Menu().OpenPanel(MenuManager::kChallengesPanel);
  Energy().OpenEnergyDetails();
  // Energy is not at zero here, so the popup is switched on directly; this way one pass measures
  // both overlays and the panel.
  Energy().outOfEnergyPopup->SetActive(true);
  Seconds(1);
  int checked = 0;
  for (engine::GameObject* root : {eng.Find("MainMenu/TopBar"), eng.Find("MainMenu/Panels/ChallengesPanel"),
                                   eng.Find("EnergyOverlay")}) {
    ASSERT_NE(root, nullptr);
    for (auto* text : root->GetComponentsInChildren<engine::Text>()) {
      if (text->text().empty()) continue;
      auto* rect = text->GetComponent<engine::RectTransform>();
      // Without a finished layout the sizes compared below would mean nothing. The half unit of
      // tolerance in those checks absorbs rounding.
      ASSERT_TRUE(rect && rect->laidOut()) << text->gameObject().name();
      SCOPED_TRACE(text->gameObject().name() + ": " + text->text());
      EXPECT_LE(text->preferredWidth(), rect->rect().size.x + 0.5f);
      EXPECT_LE(text->preferredHeight(), rect->rect().size.y + 0.5f);
      engine::Vec2 c[4];
      rect->GetCanvasCorners(c);
      // Corners are in canvas units, so they are held against the canvas size and not against the
      // screen's pixels.
      const engine::Vec2 size = rect->canvas()->size();
      EXPECT_GE(c[0].x, -0.5f);
      EXPECT_GE(c[0].y, -0.5f);
      EXPECT_LE(c[2].x, size.x + 0.5f);
      EXPECT_LE(c[2].y, size.y + 0.5f);
      ++checked;
    }
  }
  // Guards against a pass that measured next to nothing, for example because the panels were not
  // showing.
  EXPECT_GT(checked, 25);
}

// Both sizes have the same 9:16 shape, the second at twice the first, so the pair varies the scale
// and not the proportions.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, ProgressionLayout,
                         ::testing::Values(engine::Vec2(540, 960), engine::Vec2(1080, 1920)));

}  // namespace
