#pragma once
// The game's one way to rewarded video ads: configures the platform's ad service once, keeps one
// rewarded video loaded (requested at start, after every close and 5 s after every error), shows
// it on request and tells the most recent requester whether the reward was earned. Kept across
// scene loads; a copy in a later scene removes itself.
#include <functional>
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class AdService;
class JsonWriter;
struct AdReward;
}  // namespace engine

namespace game {

// What the ad manager keeps for the run of the app (in the engine's RunState).
struct AdRunState {
  // The ad service has been configured in this run.
  bool isInitialized = false;
};

class AdManager : public engine::Component, public engine::SingleInstance<AdManager> {
 public:
  static constexpr float kRetryDelaySeconds = 5;

  std::string appId = "YOUR_APP_ID";
  std::string rewardedPlacementId = "YOUR_PLACEMENT_ID";
  // The current request's outcome handlers; a new request replaces them.
  std::function<void()> onRewardSuccess;
  std::function<void()> onRewardFailed;

  static void Reflect(engine::TypeBuilder<AdManager>& t);

  void Awake() override;
  void OnDestroy() override;

  // Shows the loaded video and says true: exactly one of the callbacks runs when it closes. With
  // none loaded, asks for one and says false; then neither runs for this request.
  bool ShowRewardedAd(std::function<void()> successCallback, std::function<void()> failedCallback);
  void InitializeAds();
  void OnAdLoaded(const std::string& placementId);
  void OnAdError(const std::string& reason);
  void OnAdClosed(const engine::AdReward& reward);
  void RetryLoad();

  bool IsLoaded() const;
  // The last closed video of this placement, for the state dump.
  bool hasClosedAd() const { return hasClosed_; }
  bool lastRewardEarned() const { return lastEarned_; }

 private:
  engine::AdService& service() const;
  engine::Routine RetryLoadAfter(float seconds);
  void WriteState(engine::JsonWriter& w) const;

  bool isPrimary_ = false;
  bool hasClosed_ = false;
  bool lastEarned_ = false;
  std::string lastPlacement_;
  engine::RoutineHandle retry_;
};

}  // namespace game
