/*
 * Drives one rewarded-ad placement: it configures the ad service, keeps an ad prepared, shows it
 * on request and passes the outcome to the caller's callbacks. InitializeAds registers a listener
 * that leads back here: an error schedules a delayed retry, and a closed ad runs the success or
 * failure callback and then prepares the next one. One pair of callbacks is held at a time,
 * replaced by each new request.
 */
#include "game/shop/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/AdService.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Preferences.h"
#include "game/shop/ShopDiamondAdButton.h"

namespace game {

void AdManager::Reflect(engine::TypeBuilder<AdManager>& t) {
  t.Field("appId", &AdManager::appId).Field("rewardedPlacementId", &AdManager::rewardedPlacementId);
}

engine::AdService& AdManager::service() const { return engine::AdService::Of(engine()); }

void AdManager::Awake() {
  // A copy that cannot claim the instance returns before isPrimary_ is set, so its OnDestroy
  // leaves the working copy's listener and state writer alone.
  if (!ClaimInstance(/*keepAcrossScenes=*/true)) return;
  isPrimary_ = true;
  engine().AddStateWriter("ads", [this](engine::JsonWriter& w) { WriteState(w); });
  InitializeAds();
}

void AdManager::OnDestroy() {
  if (!isPrimary_) return;
  isPrimary_ = false;
  engine().RemoveStateWriter("ads");
  // The listener calls into this object: it goes with it, and a later ad manager configures anew.
  service().SetListener({});
  engine().run().Get<AdRunState>().isInitialized = false;
}

void AdManager::InitializeAds() {
  // The flag lives in the run's state, not in this object, so OnDestroy must clear it; otherwise a
  // later manager would return here without setting its listener.
  if (engine().run().Get<AdRunState>().isInitialized) return;
  engine::AdService& ads = service();
  ads.Configure(appId);
  engine::AdListener listener;
  listener.onLoaded = [this](const std::string& placementId) { OnAdLoaded(placementId); };
  listener.onError = [this](const std::string& reason) { OnAdError(reason); };
  listener.onClosed = [this](const engine::AdReward& reward) { OnAdClosed(reward); };
  // Set before Prepare, so that no load result can arrive unheard.
  ads.SetListener(std::move(listener));
  ads.Prepare(rewardedPlacementId);
  engine().run().Get<AdRunState>().isInitialized = true;
}

bool AdManager::IsLoaded() const { return service().IsLoaded(rewardedPlacementId); }

// On false neither callback has been called here: the caller deals with it, and an ad is prepared
// for a later try.
bool AdManager::ShowRewardedAd(std::function<void()> successCallback, std::function<void()> failedCallback) {
  onRewardSuccess = std::move(successCallback);
  onRewardFailed = std::move(failedCallback);
  engine::AdService& ads = service();
  if (ads.IsLoaded(rewardedPlacementId) && ads.Show(rewardedPlacementId)) return true;
  ads.Prepare(rewardedPlacementId);
  return false;
}

void AdManager::OnAdLoaded(const std::string& placementId) {
  engine::Log::Info("ads: ", placementId, ": تبلیغ آماده نمایش است");
}

void AdManager::OnAdError(const std::string& reason) {
  engine::Log::Info("ads: خطای تبلیغ: ", reason);
  // Stopping the pending wait first leaves a single retry however many errors arrive, timed from
  // the latest.
  StopRoutine(retry_);
  retry_ = StartRoutine(RetryLoadAfter(kRetryDelaySeconds));
}

engine::Routine AdManager::RetryLoadAfter(float seconds) {
  co_await engine::Seconds(seconds);
  RetryLoad();
}

void AdManager::RetryLoad() {
  // An ad may have loaded during the wait, for instance through the Prepare in ShowRewardedAd.
  if (!IsLoaded()) service().Prepare(rewardedPlacementId);
}

void AdManager::OnAdClosed(const engine::AdReward& reward) {
  if (reward.placementId != rewardedPlacementId) return;
  hasClosed_ = true;
  lastEarned_ = reward.earned;
  lastPlacement_ = reward.placementId;
  // A copy: the handler may make a new request, which replaces the stored one.
  const std::function<void()> handler = reward.earned ? onRewardSuccess : onRewardFailed;
  if (handler) handler();
  service().Prepare(rewardedPlacementId);
}

void AdManager::WriteState(engine::JsonWriter& w) const {
  w.BeginObject();
  w.Field("loaded", IsLoaded());
  w.Field("showing", service().isShowing());
  // The free diamond's unlock time as the local wall clock reads it; null while it is free.
  const auto unlock = ShopDiamondAdButton::StoredUnlockTime(engine::Preferences::Of(engine()),
                                                            ShopDiamondAdButton::kDefaultNextAdTimeKey);
  if (unlock)
    w.Field("freeDiamondUnlockTime", unlock->ToString());
  else
    w.Key("freeDiamondUnlockTime").Null();
  // Null until an ad of this placement has closed, which keeps "none yet" apart from "not earned".
  if (hasClosed_) {
    w.Field("lastPlacement", lastPlacement_);
    w.Field("lastRewardEarned", lastEarned_);
  } else {
    w.Key("lastPlacement").Null();
    w.Key("lastRewardEarned").Null();
  }
  w.EndObject();
}

}  // namespace game
