// Daily challenges against a clock the test sets: the draw (three different kinds, goals and
// rewards from the table, the third one's diamond), the day's set kept and redrawn, progress, and
// the descriptions as stored.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>

#include "engine/math/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "game/GameModule.h"
#include "game/progression/ChallengeManager.h"
#include "support/TestEngine.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using game::ChallengeManager;

struct Range {
  int goalMin, goalMax;
};
// The table of kinds: goal ranges (both ends included) and the reward for a goal.
constexpr Range kGoals[6] = {{2, 4}, {3, 7}, {500, 1499}, {500, 999}, {2, 4}, {4, 9}};
int Reward(int type, int goal) {
  const int byType[6] = {goal * 150, goal * 200, goal / 2, 300, goal * 100, goal * 80};
  return byType[type];
}

TEST(ChallengeDraw, TheDaysKindsAlwaysDifferAndGoalsAndRewardsFollowTheTable) {
  engine::Random random(2024);
  constexpr int kDraws = 10000;
  int diamonds = 0;
  std::array<std::array<int, 6>, 3> kindAt{};
  std::map<int, std::set<int>> goalsSeen;
  for (int n = 0; n < kDraws; ++n) {
    const auto set = ChallengeManager::Draw(random);
    ASSERT_NE(set[0].type, set[1].type);
    ASSERT_NE(set[0].type, set[2].type);
    ASSERT_NE(set[1].type, set[2].type);
    for (int i = 0; i < 3; ++i) {
      const auto& m = set[static_cast<size_t>(i)];
      ASSERT_GE(m.type, 0);
      ASSERT_LT(m.type, 6);
      ++kindAt[static_cast<size_t>(i)][static_cast<size_t>(m.type)];
      ASSERT_GE(m.goal, kGoals[m.type].goalMin);
      ASSERT_LE(m.goal, kGoals[m.type].goalMax);
      goalsSeen[m.type].insert(m.goal);
      EXPECT_EQ(m.progress, 0);
      EXPECT_FALSE(m.claimed);
      if (i < 2) {
        ASSERT_FALSE(m.isDiamond);
      }
      if (m.isDiamond) {
        ASSERT_EQ(m.reward, 1);  // always exactly one diamond
        ++diamonds;
      } else {
        ASSERT_EQ(m.reward, Reward(m.type, m.goal)) << m.type << " " << m.goal;
      }
    }
  }
  const double share = 100.0 * diamonds / kDraws;
  EXPECT_NEAR(share, 15.0, 1.0);
  // An even shuffle: each kind about a sixth of the time in each place.
  for (const auto& place : kindAt)
    for (int count : place) EXPECT_NEAR(count, kDraws / 6.0, kDraws * 0.02);
  // Both ends of every range come up.
  for (int t = 0; t < 6; ++t) {
    EXPECT_TRUE(goalsSeen[t].count(kGoals[t].goalMin)) << t;
    EXPECT_TRUE(goalsSeen[t].count(kGoals[t].goalMax)) << t;
  }
}

TEST(ChallengeText, DescriptionsJoinTheStoredFragmentsAroundPersianDigits) {
  // Fragments as stored (shaped and reversed), the goal's digits between them.
  const std::pair<int, std::string> cases[] = {
      {0, "ﺭﺎﺑ \u06F3 ﯼﺯﺎﺑ ﻡﺎﺠﻧﺍ"},
      {1, "ﻦﻤﺷﺩ ﻑﺪﻫ \u06F5 ﯼﺩﻮﺑﺎﻧ"},
      {2, "ﻪﮑﺳ \u06F1\u06F2\u06F0\u06F0 ﻥﺩﺮﮐ ﺝﺮﺧ"},
      {3, "ﻪﮑﺳ \u06F7\u06F5\u06F0 ﺖﻓﺎﯾﺭﺩ"},
      {4, "ﺭﺎﺑ \u06F2 ﻭﺮﺘﯿﻧ ﺯﺍ ﻩﺩﺎﻔﺘﺳﺍ"},
      {5, "ﮏﺷﻮﻣ \u06F9 ﺏﺎﺗﺮﭘ"},
      {6, ""},
      {-1, ""},
  };
  const int goals[] = {3, 5, 1200, 750, 2, 9, 4, 4};
  int k = 0;
  for (const auto& [type, text] : cases)
    EXPECT_EQ(ChallengeManager::GetMissionText(type, goals[k++]), text) << type;
}

class ChallengeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameComponents();
    clock().Set(*DateTime::FromParts(2026, 3, 20, 23, 59, 0));
  }
  engine::Clock& clock() { return engine::Clock::Of(*e); }
  engine::Preferences& prefs() { return engine::Preferences::Of(*e); }
  // A scene start with the challenge manager.
  void Open() {
    if (cm) e->Destroy(&cm->gameObject());
    e.Frames(1);
    cm = e->CreateObject("Challenges")->AddComponent<ChallengeManager>();
    e.Frames(1);
  }
  std::array<ChallengeManager::Mission, 3> Set() const {
    return {cm->GetMission(1), cm->GetMission(2), cm->GetMission(3)};
  }
  static bool Same(const std::array<ChallengeManager::Mission, 3>& a,
                   const std::array<ChallengeManager::Mission, 3>& b) {
    for (size_t i = 0; i < 3; ++i)
      if (a[i].type != b[i].type || a[i].goal != b[i].goal || a[i].reward != b[i].reward ||
          a[i].isDiamond != b[i].isDiamond || a[i].progress != b[i].progress || a[i].claimed != b[i].claimed)
        return false;
    return true;
  }
  // Progress on every kind of today's set.
  void ProgressAll(int amount) {
    for (int t = 0; t < 6; ++t) cm->AddProgress(t, amount);
  }

  test::TestEngine e;
  ChallengeManager* cm = nullptr;
};

TEST_F(ChallengeTest, AFirstStartDrawsASetThatTheSameDayKeepsAndTheNextDayReplaces) {
  Open();
  EXPECT_EQ(prefs().GetString("LastLoginDate"), "2026-03-20");
  EXPECT_FALSE(prefs().dirty());
  EXPECT_NE(prefs().GetInt("M1_Goal", 0), 0);
  ProgressAll(1);
  prefs().SetInt("M2_Claimed", 1);
  const auto today = Set();

  clock().Advance(TimeSpan::FromSeconds(59));  // 23:59:59, still the same day
  Open();
  EXPECT_TRUE(Same(Set(), today));

  clock().Advance(TimeSpan::FromSeconds(2));  // past midnight
  Open();
  EXPECT_EQ(prefs().GetString("LastLoginDate"), "2026-03-21");
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(cm->GetMission(i).progress, 0) << i;  // yesterday's progress and claims are gone
    EXPECT_FALSE(cm->GetMission(i).claimed) << i;
  }
}

TEST_F(ChallengeTest, ASetWhoseFirstGoalReadsZeroIsRedrawnOnTheSameDay) {
  Open();
  ProgressAll(1);
  prefs().SetInt("M1_Goal", 0);
  Open();
  EXPECT_GE(prefs().GetInt("M1_Goal", 0), 2);
  EXPECT_EQ(cm->GetMission(1).progress, 0);
}

TEST_F(ChallengeTest, ProgressCountsForItsKindOnlyUncappedClaimedOrNot) {
  Open();
  prefs().SetInt("M1_Type", 2);
  prefs().SetInt("M1_Goal", 1000);
  prefs().SetInt("M2_Type", 0);
  prefs().SetInt("M2_Goal", 2);
  prefs().SetInt("M3_Type", 5);
  prefs().SetInt("M3_Goal", 4);
  prefs().SetInt("M3_Claimed", 1);
  cm->AddProgress(2, 500);
  EXPECT_FALSE(cm->IsReady(1));
  cm->AddProgress(2, 500);
  EXPECT_TRUE(cm->IsReady(1));  // two reports of 500 complete a goal of 1000
  EXPECT_FALSE(prefs().dirty());
  cm->AddProgress(2, 300);
  EXPECT_EQ(cm->GetMission(1).progress, 1300);
  EXPECT_TRUE(cm->IsReady(1));
  EXPECT_EQ(cm->GetMission(2).progress, 0);
  cm->AddProgress(5, 6);
  EXPECT_EQ(cm->GetMission(3).progress, 6);
  EXPECT_FALSE(cm->IsReady(3));  // claimed already
  cm->AddProgress(4, 1);         // a kind not in today's set
  EXPECT_EQ(cm->GetMission(1).progress + cm->GetMission(2).progress + cm->GetMission(3).progress, 1306);
}

TEST_F(ChallengeTest, EachDayDrawsItsOwnSetEvenFromTheSameStartingSeed) {
  // Every run of the app starts its random source from the same seed; the day still matters.
  std::set<std::string> sets;
  for (int day = 0; day < 8; ++day) {
    test::TestEngine fresh;
    engine::Clock::Of(*fresh).Set(*DateTime::FromParts(2026, 3, 1 + day, 9, 0, 0));
    auto* c = fresh->CreateObject("Challenges")->AddComponent<ChallengeManager>();
    fresh.Frames(1);
    std::string key;
    for (int i = 1; i <= 3; ++i) {
      const auto m = c->GetMission(i);
      key += std::to_string(m.type) + ":" + std::to_string(m.goal) + " ";
    }
    sets.insert(key);
  }
  EXPECT_GE(sets.size(), 7u);
}

}  // namespace
