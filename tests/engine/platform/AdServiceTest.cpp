// The rewarded-ad stand-in: load, show, watch or close, and the order of its events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/AdService.h"
#include "engine/platform/Network.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Drives the ad service with stepped frames and compares the text log its listener writes with the
// expected order of events. A placement goes through Prepare, a load delay, Show and then a close,
// earned or forfeited; Configure has to come first. Events wait for a frame instead of arriving
// inside the call that caused them, so tests step at least one frame before reading them. CardSpy
// takes the place of the visible card and logs what it is told.
class AdServiceTest : public ::testing::Test {
 protected:
  AdServiceTest() : ads(AdService::Install(*e)) {
    ads.Configure("app-1");
    AdListener l;
    l.onLoaded = [this](const std::string& p) { events.push_back("loaded " + p); };
    l.onError = [this](const std::string& r) { events.push_back("error " + r); };
    l.onClosed = [this](const AdReward& r) {
      events.push_back(std::string(r.earned ? "earned " : "forfeit ") + r.placementId);
    };
    ads.SetListener(l);
  }
  // Frames are counted at 60 a second, and the added half rounds to the nearest one: 0.4 s gives
  // 24 frames.
  void Seconds(float s) { e.Frames(static_cast<int>(s * 60 + 0.5f)); }

  test::TestEngine e;
  AdService& ads;
  std::vector<std::string> events;
};

// Records what the card was told.
class CardSpy : public AdPresenter {
 public:
  explicit CardSpy(std::vector<std::string>& log) : log_(log) {}
  void Show(const std::string& p, float s) override {
    log_.push_back("show " + p + " " + std::to_string(int(s)));
  }
  void Update(float s) override { last = s; }
  void Hide() override { log_.push_back("hide"); }
  // Holds the seconds left, not the seconds gone. It starts at -1, a value no countdown shows, so
  // a missing Update stands out.
  float last = -1;

 private:
  std::vector<std::string>& log_;
};

TEST_F(AdServiceTest, DeliversLoadedThenEarnedThenForfeitedInOrder) {
  std::vector<std::string> card;
  // The service takes ownership below; the raw pointer is kept just to read last while the service
  // still holds the spy.
  auto* spy = new CardSpy(card);
  ads.SetPresenter(std::unique_ptr<AdPresenter>(spy));
  ads.settings.loadDelay = 0.5f;

  ads.Prepare("rewarded");
  EXPECT_FALSE(ads.IsLoaded("rewarded"));
  Seconds(0.4f);
  EXPECT_TRUE(events.empty());
  Seconds(0.2f);
  EXPECT_EQ(events, std::vector<std::string>{"loaded rewarded"});
  // Asking for a placement that was not loaded fails and leaves the loaded one ready to show.
  EXPECT_FALSE(ads.Show("other"));

  // Watched to the end: the reward comes after five seconds of real time, even with the game
  // frozen.
  e->time().timeScale = 0;
  ASSERT_TRUE(ads.Show("rewarded"));
  EXPECT_FALSE(ads.IsLoaded("rewarded"));  // shown once
  EXPECT_FALSE(ads.Show("rewarded"));
  Seconds(4.9f);
  EXPECT_TRUE(ads.isShowing());
  EXPECT_NEAR(spy->last, 0.1f, 0.02f);
  // 294 frames have gone by and 12 more make 306, past the 300 of a five-second ad.
  Seconds(0.2f);
  EXPECT_FALSE(ads.isShowing());

  // Closed early: no reward.
  ads.Prepare("rewarded");
  // The time scale is still 0 here, so the load delay, like the countdown, has to run on real
  // time.
  Seconds(0.6f);
  ASSERT_TRUE(ads.Show("rewarded"));
  Seconds(2);
  ads.Close();
  // Close queues the result, and this frame delivers it.
  e.Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded rewarded", "earned rewarded", "loaded rewarded",
                                              "forfeit rewarded"}));
  EXPECT_EQ(card, (std::vector<std::string>{"show rewarded 5", "hide", "show rewarded 5", "hide"}));
}

TEST_F(AdServiceTest, TestOutcomesCloseAtOnceWithoutACard) {
  ads.settings.loadDelay = 0;
  for (auto [outcome, expected] :
       {std::pair{AdOutcome::Earn, "earned p"}, std::pair{AdOutcome::Forfeit, "forfeit p"}}) {
    events.clear();
    ads.settings.outcome = outcome;
    ads.Prepare("p");
    e.Frames(1);
    ASSERT_TRUE(ads.Show("p"));
    EXPECT_FALSE(ads.isShowing());
    // The one entry is the earlier "loaded p"; the outcome follows with the next frame.
    EXPECT_EQ(events.size(), 1u);  // not delivered from inside Show
    e.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded p", expected}));
  }
}

TEST_F(AdServiceTest, NoFillNoNetworkAndNoConfigurationAreErrors) {
  ads.settings.loadDelay = 0.1f;
  ads.settings.fill = false;
  ads.Prepare("p");
  Seconds(0.2f);
  // Filled again before going offline, so the second error can come from the network alone.
  ads.settings.fill = true;
  Network::Of(*e).SetOffline(true);
  ads.Prepare("p");
  Seconds(0.2f);
  EXPECT_FALSE(ads.IsLoaded("p"));
  EXPECT_EQ(events, (std::vector<std::string>{"error no ad available for p", "error no network connection"}));

  AdService fresh(*e);
  std::vector<std::string> freshEvents;
  AdListener l;
  l.onError = [&](const std::string& r) { freshEvents.push_back(r); };
  fresh.SetListener(l);
  fresh.Prepare("p");
  // This service was built directly and not through Install, so the test calls Render itself
  // instead of stepping frames.
  fresh.Render();
  EXPECT_EQ(freshEvents, std::vector<std::string>{"prepare before configure"});
  // A refused prepare is counted too.
  EXPECT_EQ(fresh.prepareCalls(), 1);
}

TEST_F(AdServiceTest, AListenerThatPreparesAgainIsServedNextFrame) {
  ads.settings.loadDelay = 0;
  ads.settings.outcome = AdOutcome::Earn;
  AdListener l;
  l.onLoaded = [&](const std::string& p) { events.push_back("loaded " + p); };
  l.onClosed = [&](const AdReward& r) {
    events.push_back("closed");
    ads.Prepare(r.placementId);  // what the game's ad manager does after every close
  };
  // Replaces the fixture's listener, so a close is logged as "closed" rather than "earned p".
  ads.SetListener(l);
  ads.Prepare("p");
  e.Frames(1);
  ads.Show("p");
  e.Frames(1);
  // With no load delay the new ad could be ready at once, yet its event must wait for the next
  // frame. Otherwise a listener that prepares on every close could keep one frame's delivery
  // going.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded p", "closed"}));
  e.Frames(1);
  EXPECT_TRUE(ads.IsLoaded("p"));
  EXPECT_EQ(events.back(), "loaded p");
}

}  // namespace
