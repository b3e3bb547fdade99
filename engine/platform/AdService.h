#pragma once
// Rewarded video ads, in the shape of a mobile ad SDK: configure with an app id, register a
// listener, prepare a placement, ask whether it is loaded, show it. Events (loaded, error,
// closed with the placement and whether the reward was earned) are queued and delivered on the
// main thread during the frame, never from inside the call that caused them.
//
// No ad network is reachable from here, so the provider is our own: a prepared placement
// "loads" after settings.loadDelay seconds (when there is fill and a network); showing it puts
// up a full-screen sponsor card with a countdown; watching for settings.rewardSeconds earns the
// reward, closing the card earlier forfeits it. Tests pick fill, delay and outcome.
// Reached through AdService::Of(engine).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

struct AdReward {
  std::string placementId;
  bool earned = false;
};

struct AdListener {
  std::function<void(const std::string& placementId)> onLoaded;
  std::function<void(const std::string& reason)> onError;
  std::function<void(const AdReward& reward)> onClosed;
};

// What the viewer sees while an ad shows (the sponsor card). Optional: without one the ad still
// runs its countdown.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void Show(const std::string& placementId, float seconds) = 0;
  // Once per frame while showing; 0 once the reward is earned.
  virtual void Update(float secondsLeft) = 0;
  virtual void Hide() = 0;
};

enum class AdOutcome {
  Watch,    // the card shows; the viewer watches (reward after rewardSeconds) or closes it
  Earn,     // closes at once with the reward (tests)
  Forfeit,  // closes at once without it (tests)
};

struct AdSettings {
  bool fill = true;         // whether a prepared placement gets an ad
  float loadDelay = 1.5f;   // real seconds from Prepare to the loaded (or error) event
  float rewardSeconds = 5;  // real seconds of watching that earn the reward
  AdOutcome outcome = AdOutcome::Watch;
};

class AdService : public EngineSystem {
 public:
  using Outcome = AdOutcome;
  using Settings = AdSettings;

  explicit AdService(Engine& engine, Settings settings = {});
  ~AdService() override;
  static AdService& Install(Engine& engine, Settings settings = {});
  // The engine's ad service, added with default settings on first use.
  static AdService& Of(Engine& engine);

  Settings settings;

  // ---- the SDK's operations -----------------------------------------------------------------
  void Configure(const std::string& appId);
  bool configured() const { return !appId_.empty(); }
  const std::string& appId() const { return appId_; }
  void SetListener(AdListener listener) { listener_ = std::move(listener); }
  // Asks for an ad for the placement; a placement already loading or loaded is left alone.
  void Prepare(const std::string& placementId);
  bool IsLoaded(const std::string& placementId) const;
  // Shows the placement's loaded ad; false when none is loaded or another ad is showing.
  bool Show(const std::string& placementId);

  // ---- the card -----------------------------------------------------------------------------
  void SetPresenter(std::unique_ptr<AdPresenter> presenter);
  AdPresenter* presenter() const { return presenter_.get(); }
  bool isShowing() const { return showing_; }
  float secondsLeft() const { return showing_ ? remaining_ : 0; }
  // The card's close button: ends the ad, with the reward only if it was already earned.
  void Close();

  // Calls made, for tests that check what a caller asked for.
  int prepareCalls() const { return prepareCalls_; }
  int showCalls() const { return showCalls_; }

  // Advances loads and the countdown on real time, then delivers the queued events in order.
  void Render() override;

 private:
  struct Event {
    enum class Kind { Loaded, Error, Closed } kind;
    std::string text;  // placement, or the error's reason
    bool earned = false;
  };
  enum class State { Idle, Loading, Loaded };
  struct Placement {
    State state = State::Idle;
    float wait = 0;
  };
  void Finish(bool earned);

  Engine& engine_;
  std::string appId_;
  AdListener listener_;
  std::unique_ptr<AdPresenter> presenter_;
  std::unordered_map<std::string, Placement> placements_;
  std::vector<Event> events_;
  std::vector<Event> delivering_;
  bool showing_ = false;
  std::string showingPlacement_;
  float remaining_ = 0;
  int prepareCalls_ = 0;
  int showCalls_ = 0;
};

}  // namespace engine
