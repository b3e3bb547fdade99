// The shop, the special offer and the rewarded ads on the real main scene, headless: purchases
// and their banner, the one-time bundle across a restart, the offer's timing and choice, the
// free diamond's hour-long lock on the local clock, and the ad wrapper's placements.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/AdService.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Network.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuManager.h"
#include "game/menus/TopBarCounters.h"
#include "game/progression/EnergyManager.h"
#include "game/save/SaveEvents.h"
#include "game/shop/AdManager.h"
#include "game/shop/ShopDiamondAdButton.h"
#include "game/shop/ShopItemUI.h"
#include "game/shop/ShopManager.h"
#include "game/shop/SpecialOfferManager.h"
#include "game/text/PersianTextEngine.h"
#include "support/ScenarioFixture.h"

namespace {

using engine::DateTime;
using game::PersianTextEngine;
using game::RewardType;
using game::ShopManager;
using game::SpecialOfferManager;
using scenario::GS;

// ExpectBanner compares these exactly, component by component: green goes with a completed
// purchase, red with a refusal or the notice about failed saves.
const engine::Color kGreen(0, 1, 0, 1), kRed(1, 0, 0, 1);

// The date is fixed, so two results differ just by their time of day and can be compared or
// subtracted. The result is dereferenced at once, so the parts must form a valid time.
DateTime At(int h, int m, int s) { return *DateTime::FromParts(2026, 3, 20, h, m, s); }

// The helpers look their objects up on each call instead of caching them, so a test can call Play
// again and reach the new scene's objects. A pointer taken from Item before such a Play has to be
// fetched again after it.
class Shop : public scenario::ScenarioTest {
 protected:
  // An offer check has run in this run of the app.
  bool OfferChecked() { return eng.run().Get<game::OfferRunState>().hasShownOfferThisSession; }
  // Usable before Play too: the offer tests unlock drones through it first, so that the mission
  // they start already finds them owned.
  game::SaveManager& Save() { return *game::SaveManager::Instance(); }
  ShopManager& Shopkeeper() { return *ShopManager::Instance(); }
  // A key that was not stored reads as 0, so a test can note the stock first and then check the
  // difference, whatever the save began with.
  int Inventory(const char* key) { return Save().GetInt("Inventory", key, 0); }
  // Gives the first card with this id, or null when there is none.
  game::ShopItemUI* Item(const std::string& productId) {
    for (auto* item : eng.FindObjectsOfType<game::ShopItemUI>(true))
      if (item->productId == productId) return item;
    return nullptr;
  }
  engine::Text& Banner() { return *Shopkeeper().paymentResultText; }
  // The text is given in logical order and put through Fix before comparing, because the label
  // holds the fixed form; comparing the raw string would fail on correct text. The checks are
  // EXPECTs, so the caller's test goes on after a mismatch.
  void ExpectBanner(const char* logical, const engine::Color& colour) {
    EXPECT_TRUE(Shopkeeper().bannerShown());
    EXPECT_EQ(Banner().text(), PersianTextEngine::Fix(logical));
    EXPECT_EQ(Banner().color, colour);
  }
  // The mission back in the menu on the shop tab, as a player opens it.
  void OpenShopTab() {
    game::MenuManager::Instance()->tabButtons[game::MenuManager::kShopPanel]->Press();
    // Half a second at 60 frames a second, for the panel change to settle before the test reads or
    // presses anything on it.
    Frames(30);
  }
  SpecialOfferManager& Offers() { return *eng.FindObjectOfType<SpecialOfferManager>(true); }
  game::ShopDiamondAdButton& FreeDiamond() { return *eng.FindObjectOfType<game::ShopDiamondAdButton>(true); }
  // No video to give from now on, and the one loaded at start used up.
  void NoVideo() {
    engine::AdService& service = engine::AdService::Of(eng);
    // Cleared before the loop, so that a load asked for while the loop uses up videos comes back
    // without a new one.
    service.settings.fill = false;
    // Showing and closing a video consumes it, and the ten frames let the closing be handled. The
    // limit of three makes a wrapper that stays loaded fail the check below instead of hanging the
    // test.
    for (int i = 0; i < 3 && game::AdManager::Instance()->IsLoaded(); ++i) {
      ASSERT_TRUE(service.Show(game::AdManager::Instance()->rewardedPlacementId));
      service.Close();
      Frames(10);
    }
    ASSERT_FALSE(game::AdManager::Instance()->IsLoaded());
  }
  void WaitForVideo() {
    // Up to 300 frames, which is five seconds at 60 a second; it stops at the first frame with a
    // video loaded.
    for (int i = 0; i < 300 && !game::AdManager::Instance()->IsLoaded(); ++i) Frame();
    ASSERT_TRUE(game::AdManager::Instance()->IsLoaded());
  }
};

TEST_F(Shop, NinetyNineCoinsAreRefusedForAHundredCoinItemInRedAndTheListOpensAtItsTop) {
  Play(0, 1);
  Save().coins = 99;
  const int shields = Inventory(ShopManager::kShieldsKey);
  OpenShopTab();
  engine::ScrollRect& list = *Shopkeeper().shopScrollRect;
  // 0 is the bottom of the list and 1 its top. Starting at the bottom makes the jump after the
  // refusal visible; a list already at the top would pass without moving.
  list.SetVerticalNormalizedPosition(0);
  Frames(5);
  ASSERT_LT(list.verticalNormalizedPosition(), 0.1f);

  // The arguments are the kind, the amount, the price and whether the price is in diamonds. 99
  // coins against 100 is the closest possible refusal.
  Shopkeeper().ProcessPurchase(RewardType::Shield, 1, 100, false);
  ExpectBanner("سکه کافی نیست", kRed);
  EXPECT_EQ(Save().coins, 99);
  EXPECT_EQ(Inventory(ShopManager::kShieldsKey), shields);
  // The list is checked after two frames, not straight after the call, so a scroll that waits for
  // the layout is caught as well.
  Frames(2);
  EXPECT_NEAR(list.verticalNormalizedPosition(), 1, 1e-3);
  EXPECT_EQ(game::MenuManager::Instance()->currentOpenPanelIndex, game::MenuManager::kShopPanel);

  // Diamonds short: the other currency's message; the banner closes from its button.
  Save().diamonds = 1;
  // The 99 coins left over would cover a price of 2, so this refusal also shows that the last
  // argument picks the currency that is checked.
  Shopkeeper().ProcessPurchase(RewardType::Nitro, 10, 2, true);
  ExpectBanner("الماس کافی نیست", kRed);
  EXPECT_EQ(Save().diamonds, 1);
  Shopkeeper().paymentResultCloseButton->Press();
  EXPECT_FALSE(Shopkeeper().bannerShown());

  // Enough: paid, granted on top of the stock, green.
  Save().coins = 1000;
  // 1000 - 150 leaves 850. Unlike the refusals above, this call changes both the balance and the
  // stock.
  Shopkeeper().ProcessPurchase(RewardType::Shield, 1, 150, false);
  ExpectBanner("خرید با موفقیت انجام شد", kGreen);
  EXPECT_EQ(Save().coins, 850);
  EXPECT_EQ(Inventory(ShopManager::kShieldsKey), shields + 1);
}

TEST_F(Shop, EveryCardOfTheListBuysWhatItSaysThroughItsOwnButton) {
  Play(0, 1);
  OpenShopTab();
  // Both balances are large enough for the cards below: nitro is paid in coins, the coin pack in
  // diamonds.
  Save().coins = 5000;
  Save().diamonds = 10;
  game::ShopItemUI* nitro = Item("nitro_10");
  ASSERT_NE(nitro, nullptr);
  const int before = Inventory(ShopManager::kNitroKey);
  nitro->buyButton->Press();
  // Price and amount are read from the card itself, so changing them in the shop's data does not
  // break this check.
  EXPECT_EQ(Save().coins, 5000 - nitro->price);
  EXPECT_EQ(Inventory(ShopManager::kNitroKey), before + nitro->receiveAmount);

  game::ShopItemUI* coins = Item("coins_500");
  ASSERT_NE(coins, nullptr);
  coins->buyButton->Press();
  EXPECT_EQ(Save().diamonds, 10 - coins->price);
  // The coin balance carries on from the nitro purchase, so its price is still subtracted here.
  EXPECT_EQ(Save().coins, 5000 - nitro->price + 500);
}

// The purchase reaches the top bar only through the save's announcements: the counters show the
// new balances at once, and the coin announcement carries them.
TEST_F(Shop, ACoinPurchaseIsAnnouncedAndTheTopBarShowsTheNewBalances) {
  Play(0, 1);
  OpenShopTab();
  Save().coins = 40;
  Save().diamonds = 10;
  // The starting balances were written straight into the fields. Saving them before the listener
  // subscribes keeps this set-up apart from the purchase being listened for.
  Save().SaveAllData();
  std::vector<game::CoinsChanged> heard;
  // Declared after heard and therefore destroyed before it, which matters because the callback
  // holds heard by reference.
  engine::Subscription listening =
      eng.events().Subscribe<game::CoinsChanged>([&](const game::CoinsChanged& e) { heard.push_back(e); });
  game::ShopItemUI* coins = Item("coins_500");
  ASSERT_NE(coins, nullptr);
  ASSERT_EQ(coins->price, 5);  // diamonds, as the shop's data prices it
  coins->buyButton->Press();
  // back() on an empty vector is undefined, so the test has to stop here if nothing was announced.
  // The last entry is the one checked, since a purchase may announce more than once on its way to
  // 540.
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back().coins, 540);
  EXPECT_EQ(heard.back().shown, 540);
  game::TopBarCounters* bar = eng.FindObjectOfType<game::TopBarCounters>();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->coinText && bar->diamondText);
  // The object names show that the two fields point at the right labels; swapped references would
  // otherwise be confusing to trace from the texts alone.
  EXPECT_EQ(bar->coinText->gameObject().name(), "CoinText");
  EXPECT_EQ(bar->diamondText->gameObject().name(), "DiamondText");
  // Persian digits, U+06F0 + d: 40 + 500 coins, 10 - 5 diamonds.
  EXPECT_EQ(bar->coinText->text(), "\u06F5\u06F4\u06F0");
  EXPECT_EQ(bar->diamondText->text(), "\u06F5");
}

TEST_F(Shop, AOneTimeBundleAddsToTheStockAndStaysDisabledAtOnceAndAfterARestart) {
  Play(0, 1);
  OpenShopTab();
  Save().coins = 1000;
  // A stock other than zero tells adding from overwriting: the bundle's 30 must give 37, not 30.
  Save().SetInt("Inventory", ShopManager::kNitroKey, 7);
  const int shields = Inventory(ShopManager::kShieldsKey);
  game::ShopItemUI* pack = Item("starter_pack");
  ASSERT_NE(pack, nullptr);
  ASSERT_TRUE(pack->isBundle && pack->isOneTimeOnly);
  ASSERT_EQ(pack->bundleRewards.size(), 2u);  // nitro 30 and shields 2
  ASSERT_TRUE(pack->buyButton->interactable);

  pack->buyButton->Press();
  EXPECT_EQ(Save().coins, 1000 - pack->price);
  EXPECT_EQ(Inventory(ShopManager::kNitroKey), 7 + 30);
  EXPECT_EQ(Inventory(ShopManager::kShieldsKey), shields + 2);
  ExpectBanner("پک با موفقیت خریداری شد!", kGreen);
  EXPECT_FALSE(pack->buyButton->interactable);
  // A second press does nothing.
  const int coins = Save().coins;
  pack->buyButton->Press();
  EXPECT_EQ(Save().coins, coins);

  // The flag is on disk, as the next run reads it...
  ASSERT_TRUE(engine::Preferences::Of(eng).Flush());
  // A second Preferences object over the same file has to read the disk, so the flag cannot come
  // from the live object's memory. That is why the flush comes first; a missing flag reads as 0
  // and fails.
  engine::Preferences reread(engine::DataFolder::Get() / "preferences.txt");
  EXPECT_EQ(reread.GetInt("starter_pack_purchased", 0), 1);
  // ...and a fresh menu starts with the button disabled.
  Play(0, 1);
  OpenShopTab();
  // Fetched again, since the earlier pointer belongs to the menu from before the reload.
  pack = Item("starter_pack");
  ASSERT_NE(pack, nullptr);
  EXPECT_FALSE(pack->buyButton->interactable);
  // A repeatable bundle stays available.
  EXPECT_TRUE(Item("pilot_pack")->buyButton->interactable);
}

TEST_F(Shop, GrantRewardAddsEachKindWhereItIsKept) {
  Play(0, 1);
  struct Case {
    RewardType type;
    const char* key;
  } stored[] = {{RewardType::Nitro, ShopManager::kNitroKey},
                {RewardType::Missiles, ShopManager::kMissilesKey},
                {RewardType::Shield, ShopManager::kShieldsKey},
                {RewardType::PremiumMissiles, ShopManager::kPremiumMissilesKey}};
  // 4 in stock plus 3 granted must give 7; a grant that replaced the stock would leave 3. The key
  // is printed on failure to tell which kind went wrong.
  for (const Case& c : stored) {
    Save().SetInt("Inventory", c.key, 4);
    Shopkeeper().GrantReward(c.type, 3);
    EXPECT_EQ(Inventory(c.key), 7) << c.key;
  }
  const int coins = Save().coins, diamonds = Save().diamonds;
  Shopkeeper().GrantReward(RewardType::Coins, 250);
  Shopkeeper().GrantReward(RewardType::Diamonds, 3);
  EXPECT_EQ(Save().coins, coins + 250);
  EXPECT_EQ(Save().diamonds, diamonds + 3);
  // A value outside the table grants nothing.
  Shopkeeper().GrantReward(static_cast<RewardType>(42), 5);
  EXPECT_EQ(Save().coins, coins + 250);
  EXPECT_EQ(Save().diamonds, diamonds + 3);
  EXPECT_TRUE(Save().FlushSaves());
}

TEST_F(Shop, EnergyAndTripleEnergyRewardsBothAddTheirAmountPastTheMaximum) {
  Play(0, 1);
  game::EnergyManager* energy = game::EnergyManager::Instance();
  ASSERT_NE(energy, nullptr);
  // From a full pool of 10: each grant of 5 adds 5, the "3x" kind no more than the plain one.
  for (RewardType type : {RewardType::Energy, RewardType::Energy3x}) {
    // Reset on each turn; without it the second kind would start from 15 and end at 20.
    energy->currentEnergy = 10;
    Shopkeeper().GrantReward(type, 5);
    EXPECT_EQ(energy->currentEnergy, 15) << static_cast<int>(type);
  }
}

TEST_F(Shop, AutoPayChargesAndSavesWithOrWithoutACallbackAndRunsItOnlyWhenPaid) {
  Play(0, 1);
  Save().coins = 500;
  // An empty callback must not stop the payment: 500 - 100 leaves 400. A payment that succeeds
  // here shows no banner, unlike ProcessPurchase.
  EXPECT_TRUE(Shopkeeper().AutoPay(100, false, {}));
  EXPECT_EQ(Save().coins, 400);
  EXPECT_TRUE(Save().FlushSaves());
  EXPECT_FALSE(Shopkeeper().bannerShown());

  int calls = 0;
  Save().diamonds = 5;
  // A balance equal to the price is enough, and paying takes it to 0. The next call is then one
  // diamond short, so its callback must not run and the count stays at 1.
  EXPECT_TRUE(Shopkeeper().AutoPay(5, true, [&] { ++calls; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Save().diamonds, 0);
  EXPECT_FALSE(Shopkeeper().AutoPay(1, true, [&] { ++calls; }));
  EXPECT_EQ(calls, 1);
  ExpectBanner("الماس کافی نیست", kRed);
  Frames(2);
  // This test did not open the shop tab itself, so standing on it now is the work of the refusal.
  EXPECT_EQ(game::MenuManager::Instance()->currentOpenPanelIndex, game::MenuManager::kShopPanel);
  EXPECT_TRUE(Shopkeeper().shopPanel->activeInHierarchy());
}

// ---- the special offer ------------------------------------------------------------------------

TEST_F(Shop, NoOfferBeforeLevelTwoAndTheFlagStaysClearForALaterVisit) {
  PlayWithoutTutorial(0);  // the tutorial keeps the shop tab locked until its end
  OpenShopTab();
  // Six seconds is long enough for a permitted offer to open, as the purchase test below relies
  // on, so its absence here means it was held back.
  Seconds(6);
  EXPECT_FALSE(Offers().isOfferActive);
  EXPECT_FALSE(OfferChecked());
}

TEST_F(Shop, TheOfferShowsALockedDroneAndItsCloseButtonExactlyThreeSecondsLater) {
  Save().UnlockDrone(1);
  Save().UnlockDrone(3);
  Play(0, 1);
  // Not over the launch site: only once the mission waits in the menu.
  Seconds(4);
  EXPECT_FALSE(OfferChecked());
  OpenShopTab();
  ASSERT_EQ(ctl->state(), GS::InMenu);
  int frames = 0;
  // Stepped one frame at a time to catch the frame in which the check runs, because the times
  // below count from it. The limit keeps a check that does not come from hanging the test.
  while (!OfferChecked() && frames < 300) {
    Frame();
    ++frames;
  }
  ASSERT_TRUE(OfferChecked());
  SpecialOfferManager& offer = Offers();
  ASSERT_TRUE(offer.currentOffer);
  EXPECT_EQ(offer.currentOffer->droneIndex, 2);  // the one drone still locked
  EXPECT_FALSE(offer.isOfferActive);
  // The offer opens 1.5 s after the check: still closed at 1.45 s, open at 1.55 s. The close
  // button is due 3 s after that, at 4.5 s, so it is absent at 4.45 s and present at 4.6 s.
  Seconds(1.45f);
  EXPECT_FALSE(offer.isOfferActive);
  Seconds(0.1f);
  ASSERT_TRUE(offer.isOfferActive);
  EXPECT_EQ(offer.titleText->text(), offer.currentOffer->offerTitle);
  EXPECT_EQ(offer.BTNBuyText->text(), offer.currentOffer->BtnText);
  Seconds(2.9f);
  EXPECT_FALSE(offer.closeButtonShown());
  Seconds(0.15f);
  EXPECT_TRUE(offer.closeButtonShown());

  offer.closeButton->Press();
  Seconds(0.6f);
  EXPECT_FALSE(offer.isOfferActive);
  EXPECT_FALSE(offer.offerPanel->activeInHierarchy());
  // Once per run: a later menu shows nothing.
  Play(0, 1);
  // The flag is kept in the run's state, not in the scene, so it survives the reload and holds the
  // offer back.
  OpenShopTab();
  Seconds(6);
  EXPECT_FALSE(Offers().isOfferActive);
}

TEST_F(Shop, EveryOfferedDroneOwnedShowsNothingForTheRestOfTheRun) {
  for (int d = 1; d <= 3; ++d) Save().UnlockDrone(d);
  Play(0, 1);
  OpenShopTab();
  Seconds(6);
  // Finding nothing to offer still counts as a check, in contrast to the level test above, where
  // the flag stays clear for a later visit.
  EXPECT_TRUE(OfferChecked());
  EXPECT_FALSE(Offers().isOfferActive);
  EXPECT_FALSE(Offers().offerPanel->activeInHierarchy());
}

TEST_F(Shop, TheOfferIsBoughtWithDiamondsOrRefusedWithTheButtonBackAfterASecondAndAHalf) {
  Play(0, 1);
  // The menu's frames and six more seconds pass before the label is read, yet it still shows one
  // second to midnight: a clock set this way stands still until it is set again.
  engine::Clock::Of(eng).Set(At(23, 59, 59));
  OpenShopTab();
  Seconds(6);
  SpecialOfferManager& offer = Offers();
  ASSERT_TRUE(offer.isOfferActive);
  Frame();
  EXPECT_EQ(offer.timerText->text(), "00:00:01");
  const int drone = offer.currentOffer->droneIndex;
  const int price = offer.currentOffer->diamondPrice;
  // With a price of 0 the balance below would be -1 and the refusal would prove nothing.
  ASSERT_GT(price, 0);

  Save().diamonds = price - 1;
  offer.buyButton->Press();
  EXPECT_FALSE(Save().IsDroneUnlocked(drone));
  EXPECT_EQ(Save().diamonds, price - 1);
  ExpectBanner("الماس کافی نیست", kRed);
  EXPECT_TRUE(offer.isOfferActive);
  EXPECT_FALSE(offer.buyButton->interactable);
  // The refused button stays off for 1.5 s: still off after 1.4 s, on again after 1.55 s.
  Seconds(1.4f);
  EXPECT_FALSE(offer.buyButton->interactable);
  Seconds(0.15f);
  EXPECT_TRUE(offer.buyButton->interactable);

  // Two diamonds more than the price, so a correct charge leaves 2 and cannot be mistaken for a
  // balance set to zero.
  Save().diamonds = price + 2;
  offer.buyButton->Press();
  EXPECT_TRUE(Save().IsDroneUnlocked(drone));
  EXPECT_EQ(Save().diamonds, 2);
  ExpectBanner(SpecialOfferManager::kDronePurchased, kGreen);
  Seconds(0.6f);
  EXPECT_FALSE(offer.isOfferActive);
}

// Hours, minutes and seconds of the time left; a whole day left shows no day.
TEST(OfferTimer, CountsDownToTheNextLocalMidnightInWesternDigits) {
  struct Case {
    DateTime now;
    const char* text;
  } cases[] = {{At(23, 59, 59), "00:00:01"}, {At(0, 0, 0), "00:00:00"}, {At(12, 30, 15), "11:29:45"}};
  // From 12:30:15 there are 11:29:45 left. At 00:00:00 the next midnight is 24 hours away, which
  // prints as 00:00:00 because the hours wrap at a full day.
  for (const Case& c : cases)
    EXPECT_EQ(SpecialOfferManager::TimerText(SpecialOfferManager::UntilMidnight(c.now)), c.text) << c.text;
}

// ---- rewarded ads and the free diamond ------------------------------------------------------------

TEST_F(Shop, AFreeDiamondAtTenLocksTheButtonUntilElevenWithACountdownInPersianDigits) {
  Play(0, 1);
  engine::AdService& ads = engine::AdService::Of(eng);
  ads.settings.outcome = engine::AdOutcome::Earn;
  WaitForVideo();
  engine::Clock& clock = engine::Clock::Of(eng);
  clock.Set(At(10, 0, 0));
  OpenShopTab();
  game::ShopDiamondAdButton& button = FreeDiamond();
  EXPECT_EQ(button.buttonText->text(), PersianTextEngine::Fix("دریافت"));
  ASSERT_TRUE(button.adButton->interactable);
  const int diamonds = Save().diamonds;

  button.adButton->Press();
  Frame();  // the closed event arrives during the frame
  EXPECT_EQ(Save().diamonds, diamonds + 1);
  EXPECT_EQ(button.buttonText->text(), PersianTextEngine::Fix("دریافت شد!"));
  EXPECT_TRUE(button.rewardSuccessPanel->activeInHierarchy());
  EXPECT_FALSE(button.adButton->interactable);
  // Checked twice: parsed back into a time, then as raw text in the flushed file, where it stands
  // as the tick count in decimal. The set clock still reads ten, so an hour's lock ends exactly at
  // eleven.
  const auto stored =
      game::ShopDiamondAdButton::StoredUnlockTime(engine::Preferences::Of(eng), "NextFreeDiamondAdTime");
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, At(11, 0, 0));
  ASSERT_TRUE(engine::Preferences::Of(eng).Flush());
  EXPECT_EQ(
      engine::Preferences(engine::DataFolder::Get() / "preferences.txt").GetString("NextFreeDiamondAdTime"),
      std::to_string(At(11, 0, 0).ticks()));

  // Taps while locked do nothing.
  Seconds(3);
  // The handler is called directly, since a press on the disabled button might not reach it; the
  // handler itself has to refuse.
  button.OnWatchAdClicked();
  EXPECT_EQ(Save().diamonds, diamonds + 1);

  clock.Set(At(10, 59, 30));
  // Called by hand so the label is current at once. 11:00:00 less 10:59:30 leaves the 30 seconds
  // expected below.
  button.UpdateTimerUI();
  EXPECT_EQ(button.buttonText->text(), "\u06F0\u06F0:\u06F0\u06F0:\u06F3\u06F0");  // ۰۰:۰۰:۳۰
  EXPECT_FALSE(button.adButton->interactable);

  // The clock moved past the unlock time: free again at once.
  clock.Set(At(11, 0, 1));
  Frame();
  EXPECT_TRUE(button.adButton->interactable);
  EXPECT_EQ(button.buttonText->text(), PersianTextEngine::Fix("دریافت"));
}

TEST_F(Shop, AFingerOnTheFreeDiamondButtonStartsTheVideo) {
  Play(0, 1);
  WaitForVideo();
  OpenShopTab();
  engine::GameObject& button = FreeDiamond().adButton->gameObject();
  auto* rect = button.GetComponent<engine::RectTransform>();
  engine::Vec2 corners[4];
  rect->GetCanvasCorners(corners);
  // Corners 0 and 2 are opposite, so their midpoint is the button's centre. It is in canvas units,
  // and the scale factor turns it into the screen pixels the pointer input takes.
  const engine::Vec2 at = (corners[0] + corners[2]) * 0.5f * rect->canvas()->scaleFactor();
  eng.input().PointerDown(0, at);
  // Press and release fall in separate frames, so the input sees a finger that goes down and then
  // lifts.
  Frame();
  eng.input().PointerUp(0, at);
  Frame();
  EXPECT_TRUE(engine::AdService::Of(eng).isShowing());
}

TEST_F(Shop, TheStoredUnlockTimeHoldsTheLockAcrossAMenuReloadAndAPastOneFreesIt) {
  engine::Preferences& prefs = engine::Preferences::Of(eng);
  engine::Clock& clock = engine::Clock::Of(eng);
  // Clock and stored time are both set before Play, so the new menu starts from them. 9:30 less
  // 9:00 gives the half hour on the label.
  clock.Set(At(9, 0, 0));
  prefs.SetString("NextFreeDiamondAdTime", std::to_string(At(9, 30, 0).ticks()));
  Play(0, 1);
  OpenShopTab();
  EXPECT_FALSE(FreeDiamond().adButton->interactable);
  EXPECT_EQ(FreeDiamond().buttonText->text(), "\u06F0\u06F0:\u06F3\u06F0:\u06F0\u06F0");  // ۰۰:۳۰:۰۰

  prefs.SetString("NextFreeDiamondAdTime", std::to_string(At(8, 0, 0).ticks()));
  Play(0, 1);
  OpenShopTab();
  EXPECT_TRUE(FreeDiamond().adButton->interactable);

  // A damaged value counts as absent rather than locking the button for ever.
  prefs.SetString("NextFreeDiamondAdTime", "12abc");
  Play(0, 1);
  OpenShopTab();
  EXPECT_TRUE(FreeDiamond().adButton->interactable);
}

TEST_F(Shop, TheFreeDiamondButtonExplainsNoNetworkAndNoVideoAndComesBack) {
  Play(0, 1);
  engine::AdService& ads = engine::AdService::Of(eng);
  NoVideo();
  OpenShopTab();
  game::ShopDiamondAdButton& button = FreeDiamond();
  // Counted after NoVideo, which may show videos of its own; from here on the count must not move.
  const int shows = ads.showCalls();

  engine::Network::Of(eng).SetOffline(true);
  // No video is loaded in this half either, yet the message is about the network: being offline is
  // reported first.
  button.adButton->Press();
  EXPECT_EQ(button.buttonText->text(), PersianTextEngine::Fix("اینترنت قطع است!"));
  EXPECT_TRUE(button.isShowingMessage);
  // Just past the two seconds this message may stay; the download message further down is given
  // 2.6 s.
  Seconds(2.1f);
  EXPECT_EQ(button.buttonText->text(), PersianTextEngine::Fix("دریافت"));

  engine::Network::Of(eng).SetOffline(false);
  const int prepares = ads.prepareCalls();
  button.adButton->Press();
  EXPECT_EQ(button.buttonText->text(), PersianTextEngine::Fix("درحال دانلود ویدیو..."));
  EXPECT_GT(ads.prepareCalls(), prepares);
  EXPECT_TRUE(button.adButton->interactable);
  // A tap while the message shows is ignored.
  button.adButton->Press();
  EXPECT_EQ(ads.showCalls(), shows);
  Seconds(2.6f);
  EXPECT_EQ(button.buttonText->text(), PersianTextEngine::Fix("دریافت"));
}

TEST_F(Shop, TheAdWrapperTellsOnlyItsOwnPlacementAndAsksForAVideoWhenNoneIsLoaded) {
  Play(0, 1);
  game::AdManager& ads = *game::AdManager::Instance();
  engine::AdService& service = engine::AdService::Of(eng);
  EXPECT_EQ(service.appId(), ads.appId);
  int success = 0, failed = 0;
  ads.onRewardSuccess = [&] { ++success; };
  ads.onRewardFailed = [&] { ++failed; };
  // The closing handler is called directly with made-up results, a placement and whether the
  // reward was earned, so no video has to run.
  ads.OnAdClosed({"someOtherPlacement", true});
  ads.OnAdClosed({"someOtherPlacement", false});
  EXPECT_EQ(success + failed, 0);
  ads.OnAdClosed({ads.rewardedPlacementId, true});
  ads.OnAdClosed({ads.rewardedPlacementId, false});
  EXPECT_EQ(success, 1);
  EXPECT_EQ(failed, 1);

  // No video loaded: false, a load asked for, and neither callback for this request.
  NoVideo();
  // Cleared because the two callbacks set above are still in place, and videos closed by NoVideo
  // may have been counted through them.
  success = failed = 0;
  const int prepares = service.prepareCalls();
  EXPECT_FALSE(ads.ShowRewardedAd([&] { ++success; }, [&] { ++failed; }));
  EXPECT_GT(service.prepareCalls(), prepares);
  // Time for a late callback to arrive: the request was already answered with false, so neither
  // may follow.
  Seconds(3);
  EXPECT_EQ(success + failed, 0);

  // An error is retried 5 s later.
  const int before = service.prepareCalls();
  ads.OnAdError("no fill");
  // Checked on both sides of the five seconds: no new load at 4.9 s, one by 5.1 s.
  Seconds(4.9f);
  EXPECT_EQ(service.prepareCalls(), before);
  Seconds(0.2f);
  EXPECT_GT(service.prepareCalls(), before);
}

}  // namespace

// Saves that fail (here a folder stands where the save file goes) put the banner's red notice
// up once; later failing saves leave it be, and the first save that works holds everything.
TEST_F(Shop, FailingSavesShowTheNoticeOnceAndTheNextWorkingSaveHoldsAll) {
  // "ذخیره پیشرفت ممکن نیست", logical order.
  EXPECT_STREQ(ShopManager::kProgressNotSaved,
               "\u0630\u062E\u06CC\u0631\u0647 \u067E\u06CC\u0634\u0631\u0641\u062A \u0645\u0645\u06A9\u0646 "
               "\u0646\u06CC\u0633\u062A");
  Play(0, 1);
  OpenShopTab();
  // Flushed first, so no earlier change is still waiting when the file is replaced by a folder.
  ASSERT_TRUE(Save().FlushSaves());
  const std::filesystem::path file = data.path() / game::SaveManager::kFileName;
  std::filesystem::remove(file);
  // Creates the folder and one inside it. A folder that is not empty cannot simply be removed or
  // replaced by a file, so saves go on failing until the test clears it.
  std::filesystem::create_directories(file / "in the way");
  Save().coins = 1000;
  Shopkeeper().ProcessPurchase(RewardType::Shield, 1, 150, false);
  // The result is left unread, as this save is expected to fail. The purchase itself went through
  // in memory, and the notice then takes the place of its green banner.
  Save().FlushSaves();
  Frames(2);
  ExpectBanner(ShopManager::kProgressNotSaved, kRed);
  Shopkeeper().paymentResultCloseButton->Press();
  Shopkeeper().ProcessPurchase(RewardType::Nitro, 10, 100, false);
  Save().FlushSaves();
  Frames(2);
  ExpectBanner("خرید با موفقیت انجام شد", kGreen);  // not the notice again
  // The whole tree has to go, because a plain remove fails on a folder with something in it.
  std::filesystem::remove_all(file);
  Save().AddDiamonds(3);
  ASSERT_TRUE(Save().FlushSaves());
  // Opened apart from the save manager, so the values below come from the file and not from its
  // memory.
  game::TextDbSecure::TextDb check(file, Save().savePassword);
  ASSERT_EQ(check.Load(), "");
  // The last change touched just the diamonds, yet the file must hold 1000 - 150 - 100 = 750 coins
  // and both purchases' stock. The default of -1 keeps a missing entry from passing as a real
  // value.
  EXPECT_EQ(check.GetValueInt("Economy", "Coins", -1), Save().coins);
  EXPECT_EQ(check.GetValueInt("Inventory", ShopManager::kShieldsKey, -1),
            Inventory(ShopManager::kShieldsKey));
  EXPECT_EQ(check.GetValueInt("Inventory", ShopManager::kNitroKey, -1), Inventory(ShopManager::kNitroKey));
}
