// The sponsor card that stands in for a rewarded video: countdown, fill bar, and the close
// button that forfeits the reward, tapped through the real UI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/AdService.h"
#include "engine/ui/SponsorCard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Plays a sponsor card from Show to its close and checks what the player sees and what the close
// callback reports. The constructor installs the UI and the ad service, then moves the card into
// the service, keeping a raw pointer to inspect it. Each test calls Show, steps frames and reads
// the outcome from closed, which gains one earned flag per close.
class SponsorCardTest : public ::testing::Test {
 protected:
  SponsorCardTest() {
    e->input().SetScreenSize(1080, 1920);
    UiSystem::Install(*e);
    ads = &AdService::Install(*e);
    auto owned = std::make_unique<SponsorCard>(*e, *ads);
    card = owned.get();
    ads->SetPresenter(std::move(owned));
    ads->Configure("app");
    ads->settings.loadDelay = 0;
    AdListener l;
    l.onClosed = [this](const AdReward& r) { closed.push_back(r.earned); };
    ads->SetListener(l);
    ads->Prepare("p");
    e.Frames(1);
  }
  void Tap(Vec2 p) {
    e->input().PointerDown(0, p);
    e.Frames(1);
    e->input().PointerUp(0, p);
    e.Frames(1);
  }

  test::TestEngine e;
  AdService* ads = nullptr;
  SponsorCard* card = nullptr;
  std::vector<bool> closed;
};

TEST_F(SponsorCardTest, CountsDownAndEarnsTheRewardWhenWatched) {
  ASSERT_TRUE(ads->Show("p"));
  ASSERT_TRUE(card->root());
  EXPECT_EQ(card->countdown()->text(), "\xDB\xB5");  // ۵
  e.Frames(121);                                     // a little over 2 s
  EXPECT_EQ(card->countdown()->text(), "\xDB\xB3");  // ۳
  // The card runs for 5 s: 121 frames at 60 a second are 2.02 s, so the fill is 2.02 / 5 = 0.403
  // and the 2.98 s left round up to 3.
  EXPECT_NEAR(card->progress()->fillAmount, 0.4f, 0.02f);
  // 301 frames in all make 5.02 s, just past the end.
  e.Frames(180);
  EXPECT_FALSE(card->root());
  EXPECT_EQ(closed, std::vector<bool>{true});
}

TEST_F(SponsorCardTest, TheCloseButtonForfeitsTheReward) {
  ASSERT_TRUE(ads->Show("p"));
  // One second in, the countdown is unfinished, so closing now earns nothing.
  e.Frames(60);
  Tap({970, 1810});  // the close button sits in the top-right corner
  EXPECT_FALSE(ads->isShowing());
  e.Frames(2);
  EXPECT_FALSE(card->root());
  EXPECT_EQ(closed, std::vector<bool>{false});
}

TEST(SponsorCardText, CountdownInPersianDigits) {
  // Part seconds round up, so zero shows only once the time is used up.
  EXPECT_EQ(SponsorCard::CountdownText(4.2f), "\xDB\xB5");
  EXPECT_EQ(SponsorCard::CountdownText(0), "\xDB\xB0");
  EXPECT_EQ(SponsorCard::CountdownText(12), "\xDB\xB1\xDB\xB2");
}

}  // namespace
