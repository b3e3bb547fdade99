/*
 * Runs one popup from start to end as a chain of timed routines: Start decides whether to wait,
 * the wait leads to CheckAndShowOffer, and that picks an offer and shows it after a delay.
 * currentOffer holds the chosen record for the texts, the purchase and the state dump, while
 * isOfferActive tells Update and the delayed steps whether the popup is still up. Buying goes
 * through ShopManager::AutoPay, which calls back into UnlockDrone only when the price was paid,
 * and that closes the offer.
 */
#include "game/shop/SpecialOfferManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "game/feedback/AudioManager.h"
#include "game/mission/DroneController.h"
#include "game/save/SaveManager.h"
#include "game/shop/ClockText.h"
#include "game/shop/ShopManager.h"

namespace game {

namespace {

// Without a drone controller the answer is false, so the routine polling this goes on waiting
// instead of showing the offer.
bool MissionWaitsInMenu() {
  const DroneController* ctl = DroneController::Instance();
  return ctl && ctl->state() == DroneController::GameState::InMenu;
}

}  // namespace

void SpecialOfferManager::Reflect(engine::TypeBuilder<SpecialOfferManager>& t) {
  t.Field("offerPanel", &SpecialOfferManager::offerPanel)
      .Field("droneDisplayImage", &SpecialOfferManager::droneDisplayImage)
      .Field("titleText", &SpecialOfferManager::titleText)
      .Field("BTNBuyText", &SpecialOfferManager::BTNBuyText)
      .Field("BtnTextX", &SpecialOfferManager::BtnTextX)
      .Field("timerText", &SpecialOfferManager::timerText)
      .Field("panelAnimator", &SpecialOfferManager::panelAnimator)
      .Field("buyButton", &SpecialOfferManager::buyButton)
      .Field("closeButton", &SpecialOfferManager::closeButton)
      .Field("availableOffers", &SpecialOfferManager::availableOffers);
}

std::string SpecialOfferManager::TimerText(engine::TimeSpan left) { return ClockText(left); }

engine::TimeSpan SpecialOfferManager::UntilMidnight(const engine::DateTime& now) {
  // Date() drops the time of day, so at 21:30:00 the next midnight is 2 h 30 min away and the
  // timer reads "02:30:00".
  return now.Date().AddDays(1) - now;
}

void SpecialOfferManager::Awake() {
  if (closeButton) closeButton->onClick.AddListener([this] { CloseOffer(); });
  engine().AddStateWriter("offer", [this](engine::JsonWriter& w) { WriteState(w); });
  stateWriterAdded_ = true;
}

void SpecialOfferManager::OnDestroy() {
  if (stateWriterAdded_) engine().RemoveStateWriter("offer");
}

void SpecialOfferManager::Start() {
  if (offerPanel) offerPanel->SetActive(false);
  if (closeButton) closeButton->gameObject().SetActive(false);
  // The flag lives in the run state, so it outlasts this component and a reload of the scene does
  // not offer again. It is set only in CheckAndShowOffer; if the wait never gets that far, the
  // next Start tries once more.
  if (!engine().run().Get<OfferRunState>().hasShownOfferThisSession && GetCurrentLevel() >= 2)
    StartRoutine(WaitUntilInMenuAndShowOffer());
}

int SpecialOfferManager::GetCurrentLevel() const {
  // The saved level counts from 0: a stored 1 is level 2, the first that gets an offer. Without a
  // save manager the preference is used as it is, and its default of 1 means no offer.
  if (const SaveManager* save = SaveManager::Instance()) return save->currentPlayingLevel + 1;
  return engine::Preferences::Of(engine()).GetInt("CurrentLevel", 1);
}

// With the delay in ShowOfferWithDelay, the popup comes at least 2 + 0.5 + 1.5 = 4 s after Start,
// and later if the menu state is reached late.
engine::Routine SpecialOfferManager::WaitUntilInMenuAndShowOffer() {
  co_await engine::Seconds(kStartWait);
  // Never over a mission.
  co_await engine::Until(&MissionWaitsInMenu);
  co_await engine::Seconds(kInMenuWait);
  CheckAndShowOffer();
}

void SpecialOfferManager::CheckAndShowOffer() {
  // Set before the early returns, so a check that finds no save, no offers or no locked drone also
  // uses up this run's one chance.
  engine().run().Get<OfferRunState>().hasShownOfferThisSession = true;
  const SaveManager* save = SaveManager::Instance();
  if (availableOffers.empty() || !save) return;
  std::vector<const SpecialOfferData*> locked;
  for (const SpecialOfferData& offer : availableOffers)
    if (!save->IsDroneUnlocked(offer.droneIndex)) locked.push_back(&offer);
  if (locked.empty()) return;
  // The pointers in locked lead into availableOffers and last only for this call, so the chosen
  // record is copied. Range has to leave out its upper bound: with three locked offers the index
  // must be 0, 1 or 2.
  currentOffer = *locked[static_cast<size_t>(random().Range(0, static_cast<int>(locked.size())))];
  SetupUIForCurrentOffer();
  StartRoutine(ShowOfferWithDelay(kShowDelay));
}

void SpecialOfferManager::SetupUIForCurrentOffer() {
  if (!currentOffer) return;
  // An offer without a picture leaves the image's present sprite in place.
  if (droneDisplayImage && currentOffer->droneSprite) droneDisplayImage->sprite = currentOffer->droneSprite;
  if (titleText) titleText->SetText(currentOffer->offerTitle);
  if (BTNBuyText) BTNBuyText->SetText(currentOffer->BtnText);
  if (BtnTextX) BtnTextX->SetText(currentOffer->BtnTextTakhfifX);
  if (buyButton) {
    buyButton->interactable = true;
    // Without clearing first, a second setup would add a second handler and one click would try to
    // buy twice. This also drops listeners bound elsewhere.
    buyButton->onClick.RemoveAllListeners();
    buyButton->onClick.AddListener([this] { OnBuyButtonClicked(); });
  }
}

engine::Routine SpecialOfferManager::ShowOfferWithDelay(float delay) {
  co_await engine::Seconds(delay);
  if (offerPanel) offerPanel->SetActive(true);
  isOfferActive = true;
  if (panelAnimator) panelAnimator->SetTrigger("Show");
  if (closeButton) closeButton->gameObject().SetActive(false);
  co_await engine::Seconds(kCloseButtonDelay);
  // The offer may have been bought and closed during the wait; the check keeps the button hidden
  // then.
  if (closeButton && isOfferActive) closeButton->gameObject().SetActive(true);
}

void SpecialOfferManager::Update() {
  if (!isOfferActive || !timerText) return;
  // Recomputed from the clock on each frame instead of counted down, so pauses and slow frames add
  // no drift.
  timeRemaining = UntilMidnight(engine::Clock::Of(engine()).Now());
  timerText->SetText(TimerText(timeRemaining));
}

void SpecialOfferManager::OnBuyButtonClicked() {
  ShopManager* shop = ShopManager::Instance();
  if (!currentOffer || !shop) return;
  // Disabled before paying, so a second click cannot charge again while this one is being handled.
  if (buyButton) buyButton->interactable = false;
  const int index = currentOffer->droneIndex;
  engine::Ref<SpecialOfferManager> self = this;
  // The result is not needed: on a short balance AutoPay itself shows the banner and opens the
  // shop. The button is re-enabled later in either case if the offer is still up.
  shop->AutoPay(currentOffer->diamondPrice, /*isDiamond=*/true, [self, index] {
    if (self) self->UnlockDrone(index);
  });
  StartRoutine(ReenableButtonAfterDelay(kReenableDelay));
}

engine::Routine SpecialOfferManager::ReenableButtonAfterDelay(float delay) {
  co_await engine::Seconds(delay);
  // After a purchase the offer is already inactive here, since the hide animation takes 0.5 s and
  // this delay 1.5 s, so the button stays disabled. After a refused payment it can be pressed
  // again.
  if (isOfferActive && buyButton) buyButton->interactable = true;
}

void SpecialOfferManager::UnlockDrone(int index) {
  if (SaveManager* save = SaveManager::Instance()) {
    save->UnlockDrone(index);
    save->SaveDb();
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(audio->buySuccessSound);
  if (ShopManager* shop = ShopManager::Instance()) shop->ShowPaymentResult(kDronePurchased, true);
  CloseOffer();
}

void SpecialOfferManager::CloseOffer() {
  if (panelAnimator) {
    panelAnimator->SetTrigger("Hide");
    // The panel must stay active while it animates, so hiding it and clearing isOfferActive wait
    // 0.5 s; the timer keeps updating until then. Without an animator both happen at once.
    StartRoutine(DisablePanelAfterAnimation(kHideAnimation));
    return;
  }
  if (offerPanel) offerPanel->SetActive(false);
  isOfferActive = false;
}

engine::Routine SpecialOfferManager::DisablePanelAfterAnimation(float animDuration) {
  co_await engine::Seconds(animDuration);
  if (offerPanel) offerPanel->SetActive(false);
  isOfferActive = false;
}

bool SpecialOfferManager::closeButtonShown() const {
  return closeButton && closeButton->gameObject().activeInHierarchy();
}

void SpecialOfferManager::WriteState(engine::JsonWriter& w) const {
  w.BeginObject();
  w.Field("checked", engine().run().Get<OfferRunState>().hasShownOfferThisSession);
  w.Field("active", isOfferActive);
  // Closing does not clear currentOffer, so the last offer is still reported with active false. A
  // null offerName means none was picked in this scene.
  if (currentOffer) {
    w.Field("offerName", currentOffer->offerName);
    w.Field("droneIndex", currentOffer->droneIndex);
    w.Field("diamondPrice", currentOffer->diamondPrice);
  } else {
    w.Key("offerName").Null();
  }
  w.Field("closeButtonShown", closeButtonShown());
  if (isOfferActive && timerText) w.Field("timer", timerText->text());
  w.EndObject();
}

}  // namespace game
