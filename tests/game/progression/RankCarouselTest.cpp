// The rank browser against a save manager with the default ranks: what each rank shows for a
// given number of wins, the bar, and the arrows that leave the screen at either end.
#include <gtest/gtest.h>

#include <string>

#include "RankFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/progression/RankCarousel.h"
#include "game/save/SaveManager.h"

namespace {

using game::RankCarousel;

// "ﻩﺪﺷ ﺯﺎﺑ" (unlocked) and " :ﺯﺎﯿﻧ ﺩﺭﻮﻣ ﺕﺎﯿﻠﻤﻋ" (missions needed:), as stored.
const std::string kUnlocked = "\uFEE9\uFEAA\uFEB7\u0020\uFEAF\uFE8E\uFE91";
const std::string kNeeded =
    "\u0020\u003A\uFEAF\uFE8E\uFBFF\uFEE7\u0020\uFEA9\uFEAD\uFEEE\uFEE3\u0020\uFE95\uFE8E\uFBFF\uFEE0\uFEE4"
    "\uFECB";
constexpr float kNextX = 370, kPrevX = -370;

class RankCarouselTest : public ranktest::WithSave {
 protected:
  engine::GameObject* Child(const char* name, engine::GameObject* parent) {
    return e->CreateObject(name, &parent->transform());
  }
  // A carousel with its badge, labels, bar and two arrow containers (a button in each), closed,
  // its scene start run.
  void Make(int wins) {
    save->missionsCompleted = wins;
    engine::GameObject* root = e->CreateObject("Ranks");
    root->SetActive(false);
    rc = root->AddComponent<RankCarousel>();
    rc->largeRankSprites = LargeBadges();
    rc->rankLargeImage = Child("Badge", root)->AddComponent<engine::Image>();
    rc->rankNameText = Child("Name", root)->AddComponent<engine::Text>();
    rc->statusText = Child("Status", root)->AddComponent<engine::Text>();
    rc->progressSlider = Child("Bar", root)->AddComponent<engine::Slider>();
    for (auto [name, x, slot] : {std::tuple{"Next", kNextX, &rc->nextButtonPanel},
                                 std::tuple{"Prev", kPrevX, &rc->prevButtonPanel}}) {
      engine::GameObject* arrow = Child(name, root);
      engine::RectTransform* rect = arrow->AddComponent<engine::RectTransform>();
      rect->anchoredPosition.x = x;
      *slot = rect;
      Child("Button", arrow)->AddComponent<engine::Button>();
    }
    root->SetActive(true);
    e.Frames(1);
    rc->ClosePanel();
  }
  float NextX() const { return rc->nextButtonPanel->anchoredPosition.x; }
  float PrevX() const { return rc->prevButtonPanel->anchoredPosition.x; }
  std::string Status() const { return rc->statusText->text(); }
  float Bar() const { return rc->progressSlider->value; }
  void View(int index) {
    while (rc->currentIndex < index) rc->NextRank();
    while (rc->currentIndex > index) rc->PrevRank();
  }
  // Until both arrows have come to rest (at most 5 s of frames).
  void Settle() { e.Frames(300); }

  RankCarousel* rc = nullptr;
};

TEST_F(RankCarouselTest, AtZeroWinsRankZeroIsHeldAndRankOneNeedsThreeMissions) {
  Make(0);
  rc->OpenPanel();
  EXPECT_TRUE(rc->gameObject().activeSelf());
  EXPECT_EQ(rc->currentIndex, 0);
  EXPECT_EQ(rc->playerCurrentRankIndex, 0);
  EXPECT_EQ(Status(), kUnlocked);
  EXPECT_FLOAT_EQ(Bar(), 1);
  EXPECT_EQ(rc->rankLargeImage->sprite.path, "Large0");
  EXPECT_EQ(rc->rankNameText->text(), save->rankTitles[0]);
  // At once on opening: the previous arrow out to the left, the next one in place.
  EXPECT_FLOAT_EQ(PrevX(), kPrevX - 250);
  EXPECT_FLOAT_EQ(NextX(), kNextX);

  rc->NextRank();
  EXPECT_EQ(rc->currentIndex, 1);
  EXPECT_EQ(Status(), "\u06F3" + kNeeded);  // ۳
  EXPECT_FLOAT_EQ(Bar(), 0);
  EXPECT_EQ(rc->rankLargeImage->sprite.path, "Large1");
  EXPECT_EQ(rc->rankNameText->text(), save->rankTitles[1]);
  Settle();
  EXPECT_FLOAT_EQ(PrevX(), kPrevX);
}

TEST_F(RankCarouselTest, TheBarRunsFromThePreviousMilestoneAndNeverGoesNegative) {
  Make(5);  // rank 1 held (3 <= 5 < 10)
  rc->OpenPanel();
  EXPECT_EQ(rc->currentIndex, 1);
  EXPECT_EQ(Status(), kUnlocked);
  EXPECT_FLOAT_EQ(Bar(), 1);
  struct Case {
    int rank;
    std::string status;
    float bar;
  };
  for (const Case& c : {Case{2, "\u06F1\u06F0" + kNeeded, 2.0f / 7.0f},  // (5 - 3) / (10 - 3)
                        Case{3, "\u06F2\u06F4" + kNeeded, 0.0f},         // (5 - 10) / 14, clamped
                        Case{6, "\u06F1\u06F2\u06F0" + kNeeded, 0.0f}, Case{0, kUnlocked, 1.0f}}) {
    View(c.rank);
    EXPECT_EQ(Status(), c.status) << "rank " << c.rank;
    EXPECT_NEAR(Bar(), c.bar, 1e-6) << "rank " << c.rank;
  }
}

TEST_F(RankCarouselTest, TheLastRankPushesTheNextArrowOutAndTheEndsStop) {
  Make(200);  // every rank held
  rc->OpenPanel();
  EXPECT_EQ(rc->currentIndex, 6);
  EXPECT_FLOAT_EQ(NextX(), kNextX + 250);
  EXPECT_FLOAT_EQ(PrevX(), kPrevX);
  rc->NextRank();  // nothing past the last
  EXPECT_EQ(rc->currentIndex, 6);

  View(0);
  Settle();
  EXPECT_FLOAT_EQ(NextX(), kNextX);
  EXPECT_FLOAT_EQ(PrevX(), kPrevX - 250);
  rc->PrevRank();  // nothing before the first
  EXPECT_EQ(rc->currentIndex, 0);
}

TEST_F(RankCarouselTest, AnArrowEasesTowardsItsTargetAndSnapsWithinHalfAUnit) {
  Make(200);
  rc->OpenPanel();
  rc->PrevRank();  // from 6 to 5: the next arrow comes back from +250
  float x = kNextX + 250;
  const float step = 8.0f / 60.0f;  // slideSpeed times the frame time
  for (int frame = 0; frame < 5; ++frame) {
    e.Frames(1);
    x += (kNextX - x) * step;
    ASSERT_NEAR(NextX(), x, 1e-3) << "frame " << frame;
  }
  // 250 * (52/60)^n falls under 0.5 after 44 steps; the arrow then sits exactly on its target.
  e.Frames(45);
  EXPECT_EQ(NextX(), kNextX);
  // A new target stops the running slide: a jump back to the end heads out again at once.
  rc->NextRank();
  e.Frames(1);
  EXPECT_NEAR(NextX(), kNextX + 250 * step, 1e-3);
}

TEST_F(RankCarouselTest, TheArrowsButtonsBrowseAndThePlayersRankStaysWhileBrowsing) {
  Make(3);
  rc->OpenPanel();
  ASSERT_EQ(rc->currentIndex, 1);
  rc->nextButtonPanel->gameObject().GetComponentInChildren<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(rc->currentIndex, 2);
  // A win while the panel is open does not change what it counts as held.
  save->missionsCompleted = 10;
  rc->prevButtonPanel->gameObject().GetComponentInChildren<engine::Button>()->onClick.Invoke();
  rc->NextRank();
  EXPECT_EQ(rc->playerCurrentRankIndex, 1);
  EXPECT_EQ(Status(), "\u06F1\u06F0" + kNeeded);
  EXPECT_FLOAT_EQ(Bar(), 1);  // (10 - 3) / 7
  // Opening again takes the rank afresh.
  rc->ClosePanel();
  EXPECT_FALSE(rc->gameObject().activeSelf());
  rc->OpenPanel();
  EXPECT_EQ(rc->playerCurrentRankIndex, 2);
  EXPECT_EQ(Status(), kUnlocked);
}

TEST_F(RankCarouselTest, WithoutTheSaveManagerNothingIsShown) {
  Make(0);
  e->Destroy(&save->gameObject());
  e.Frames(1);
  ASSERT_EQ(game::SaveManager::Instance(), nullptr);
  rc->OpenPanel();
  rc->NextRank();
  EXPECT_EQ(rc->currentIndex, 0);
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(rc->rankNameText->text(), "");
}

TEST_F(RankCarouselTest, ProgressOfRanksAboveTheHeldOne) {
  const std::vector<int32_t> m = {0, 3, 10, 24, 45, 75, 120};
  EXPECT_FLOAT_EQ(RankCarousel::Progress(m, 2, 1, 5), 2.0f / 7.0f);
  EXPECT_FLOAT_EQ(RankCarousel::Progress(m, 4, 3, 30), 6.0f / 21.0f);
  EXPECT_FLOAT_EQ(RankCarousel::Progress(m, 1, 0, 0), 0);
  EXPECT_FLOAT_EQ(RankCarousel::Progress(m, 1, 0, 2), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(RankCarousel::Progress(m, 3, 1, 5), 0);
  // Milestones that do not rise (scene data) give no division by zero.
  EXPECT_FLOAT_EQ(RankCarousel::Progress({0, 5, 5}, 2, 0, 4), 0);
}

}  // namespace
