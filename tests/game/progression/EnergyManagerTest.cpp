// Energy against a clock the test sets: the first run, the refill clock and its countdown, the
// refill while the app was closed or in the background, purchases above the maximum, the refusal at
// zero, and the details panel and popup.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "game/GameModule.h"
#include "game/progression/EnergyManager.h"
#include "support/TestEngine.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using game::EnergyManager;

DateTime At(int h, int mi, int s = 0) { return *DateTime::FromParts(2026, 3, 20, h, mi, s); }

// "انرژی کامل" as stored (shaped, visual order).
const std::string kFull = "\uFEDE\uFEE3\uFE8E\uFB90 \uFBFC\uFB8A\uFEAE\uFEE7\uFE8D";

class EnergyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameComponents();
    clock().Set(At(10, 0));
  }
  engine::Clock& clock() { return engine::Clock::Of(*e); }
  engine::Preferences& prefs() { return engine::Preferences::Of(*e); }

  engine::Text* Label(const char* name, engine::GameObject* parent) {
    return e->CreateObject(name, &parent->transform())->AddComponent<engine::Text>();
  }
  // An energy manager with its labels, ten bar segments, the details panel and the popup; its
  // scene start has run.
  void Open() {
    engine::GameObject* root = e->CreateObject("Energy");
    root->SetActive(false);
    em = root->AddComponent<EnergyManager>();
    em->detailTimerText = Label("Timer", root);
    em->detailEnergyCountText = Label("Count", root);
    em->topBarEnergyNumberText = Label("Number", root);
    for (int i = 0; i < 10; ++i) em->energySprites.push_back(e->CreateObject("Segment", &root->transform()));
    em->energyDetailsPanel = e->CreateObject("Details", &root->transform());
    em->energyDetailsPanel->SetActive(false);
    em->outOfEnergyPopup = e->CreateObject("Popup", &root->transform());
    em->outOfEnergyPopup->SetActive(false);
    root->SetActive(true);
    e.Frames(1);
  }
  // The app closed and started again: a new manager on the same store.
  void Reopen() {
    e->Destroy(&em->gameObject());
    e.Frames(1);
    Open();
  }
  // Stored as a previous run left it.
  void Stored(int energy, DateTime next) {
    prefs().SetInt("CurrentEnergy", energy);
    prefs().SetString("NextEnergyTime", next.ToString());
  }
  void Pass(TimeSpan d) {
    clock().Advance(d);
    e.Frames(1);
  }
  std::string Timer() const { return em->detailTimerText->text(); }
  int Lit() const {
    int n = 0;
    for (auto& s : em->energySprites) n += s->activeSelf();
    return n;
  }

  test::TestEngine e;
  EnergyManager* em = nullptr;
};

TEST_F(EnergyTest, AFirstRunIsFullShowsTheFullTextAndStoresNoClock) {
  Open();
  EXPECT_EQ(em->currentEnergy, 10);
  EXPECT_EQ(Lit(), 10);
  EXPECT_EQ(em->detailEnergyCountText->text(), "\u06F1\u06F0/\u06F1\u06F0");  // ۱۰/۱۰
  EXPECT_EQ(em->topBarEnergyNumberText->text(), "\u06F1\u06F0");
  EXPECT_EQ(Timer(), kFull);
  EXPECT_FALSE(prefs().HasKey("NextEnergyTime"));
  e.Frames(30);
  EXPECT_EQ(em->currentEnergy, 10);
}

TEST_F(EnergyTest, OneUseAtFullStartsAFifteenMinuteClockThatCountsDownInPersianDigits) {
  Open();
  ASSERT_TRUE(em->UseEnergy());
  EXPECT_EQ(em->currentEnergy, 9);
  EXPECT_EQ(Lit(), 9);
  EXPECT_FALSE(em->energySprites[9]->activeSelf());
  EXPECT_EQ(em->nextEnergyTime, At(10, 15));
  EXPECT_EQ(prefs().GetInt("CurrentEnergy", -1), 9);
  EXPECT_EQ(prefs().GetString("NextEnergyTime"), "2026-03-20 10:15:00");
  EXPECT_FALSE(prefs().dirty());  // flushed

  Pass(TimeSpan::FromSeconds(1));
  EXPECT_EQ(Timer(), "\u06F1\u06F4:\u06F5\u06F9");  // ۱۴:۵۹
  Pass(TimeSpan::FromSeconds(1));
  EXPECT_EQ(Timer(), "\u06F1\u06F4:\u06F5\u06F8");  // ۱۴:۵۸
  Pass(TimeSpan::FromSeconds(14 * 60 + 50));
  EXPECT_EQ(Timer(), "\u06F0\u06F0:\u06F0\u06F8");  // ۰۰:۰۸
  EXPECT_EQ(em->currentEnergy, 9);
  Pass(TimeSpan::FromSeconds(8));
  EXPECT_EQ(em->currentEnergy, 10);
  e.Frames(1);
  EXPECT_EQ(Timer(), kFull);
  EXPECT_EQ(em->detailEnergyCountText->text(), "\u06F1\u06F0/\u06F1\u06F0");
}

TEST_F(EnergyTest, ClosedAtSevenTheRefillOnReopeningCountsEveryPeriodSinceTheDueTime) {
  // Next unit due at T = 10:00; reopened later.
  struct Case {
    int minutesAfterT;
    int energy;
    const char* next;  // stored after reopening
  };
  const Case cases[] = {
      {31, 10, "2026-03-20 10:45:00"},  // 1 + trunc(31 / 15) = 3 units; the rhythm goes on from T
      {20, 9, "2026-03-20 10:30:00"},   // 1 + 1 units, the next 10 minutes later
      {0, 8, "2026-03-20 10:15:00"},    // exactly due: that one unit
      {-5, 7, "2026-03-20 10:00:00"},   // not due yet: nothing changes
      {600, 10, "2026-03-20 20:15:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutesAfterT);
    prefs().DeleteAll();
    Stored(7, At(10, 0));
    clock().Set(At(10, 0) + TimeSpan::FromMinutes(c.minutesAfterT));
    if (em) e->Destroy(&em->gameObject());
    Open();
    EXPECT_EQ(em->currentEnergy, c.energy);
    EXPECT_EQ(em->nextEnergyTime.ToString(), c.next);
    if (c.minutesAfterT >= 0) {
      EXPECT_EQ(prefs().GetString("NextEnergyTime"), c.next);
    }
  }
  // At T + 20 the timer then shows the ten minutes to the next unit.
  prefs().DeleteAll();
  Stored(7, At(10, 0));
  clock().Set(At(10, 20));
  Reopen();
  Pass(TimeSpan::FromSeconds(1));
  EXPECT_EQ(Timer(), "\u06F0\u06F9:\u06F5\u06F9");  // ۰۹:۵۹
}

TEST_F(EnergyTest, AStoredTimeThatCannotBeReadCountsAsNone) {
  prefs().SetInt("CurrentEnergy", 4);
  prefs().SetString("NextEnergyTime", "20/03/2026 10:00");
  Open();
  EXPECT_EQ(em->currentEnergy, 4);
  EXPECT_EQ(em->nextEnergyTime, At(10, 15));
}

TEST_F(EnergyTest, APauseOfTheAppRefillsAsMuchAsARestartWould) {
  // Whatever the length of the pause, resuming gives what closing and reopening gives.
  for (int minutes : {5, 16, 20, 31, 44, 200}) {
    SCOPED_TRACE(minutes);
    prefs().DeleteAll();
    Stored(7, At(10, 0));
    clock().Set(At(9, 58));
    if (em) e->Destroy(&em->gameObject());
    Open();
    e->SetApplicationPaused(true);
    clock().Set(At(10, 0) + TimeSpan::FromMinutes(minutes));
    e->SetApplicationPaused(false);
    const int resumed = em->currentEnergy;
    const DateTime resumedNext = em->nextEnergyTime;
    e.Frames(1);
    EXPECT_EQ(em->currentEnergy, resumed);  // the first frame adds nothing more

    prefs().DeleteAll();
    Stored(7, At(10, 0));
    Reopen();
    EXPECT_EQ(resumed, em->currentEnergy);
    EXPECT_EQ(resumedNext, em->nextEnergyTime);
    EXPECT_EQ(prefs().GetInt("CurrentEnergy", -1), resumed);
  }
}

TEST_F(EnergyTest, BoughtAboveTheMaximumTheClockWaitsUntilAUnitIsSpentFromExactlyTen) {
  Open();
  em->AddEnergy(3, /*canExceedMax=*/true);
  EXPECT_EQ(em->currentEnergy, 13);
  EXPECT_EQ(em->topBarEnergyNumberText->text(), "\u06F1\u06F3");
  EXPECT_EQ(em->detailEnergyCountText->text(), "\u06F1\u06F3/\u06F1\u06F0");
  EXPECT_EQ(Lit(), 10);
  const DateTime untouched = em->nextEnergyTime;
  clock().Set(At(11, 0));
  for (int expected : {12, 11, 10}) {
    ASSERT_TRUE(em->UseEnergy());
    EXPECT_EQ(em->currentEnergy, expected);
    EXPECT_EQ(em->nextEnergyTime, untouched);
    e.Frames(1);
    EXPECT_EQ(em->currentEnergy, expected);  // no refill above the maximum
    EXPECT_EQ(Timer(), kFull);
  }
  ASSERT_TRUE(em->UseEnergy());
  EXPECT_EQ(em->currentEnergy, 9);
  EXPECT_EQ(em->nextEnergyTime, At(11, 15));
  // Spending below the maximum leaves the running clock alone; refills never pass the maximum.
  clock().Set(At(11, 5));
  ASSERT_TRUE(em->UseEnergy());
  EXPECT_EQ(em->nextEnergyTime, At(11, 15));
  em->AddEnergy(5, /*canExceedMax=*/false);
  EXPECT_EQ(em->currentEnergy, 10);
}

TEST_F(EnergyTest, AtZeroAMissionIsRefusedWithThePopupAndTheShopWayClosesIt) {
  Stored(0, At(10, 10));
  Open();
  EXPECT_EQ(Lit(), 0);
  EXPECT_FALSE(em->UseEnergy());
  EXPECT_EQ(em->currentEnergy, 0);
  EXPECT_TRUE(em->outOfEnergyPopup->activeSelf());
  em->OpenEnergyDetails();
  EXPECT_TRUE(em->energyDetailsPanel->activeSelf());
  em->RedirectToShopForEnergy();
  EXPECT_FALSE(em->outOfEnergyPopup->activeSelf());
  EXPECT_FALSE(em->energyDetailsPanel->activeSelf());
  Pass(TimeSpan::FromMinutes(10));
  EXPECT_EQ(em->currentEnergy, 1);
  EXPECT_TRUE(em->UseEnergy());
}

}  // namespace
