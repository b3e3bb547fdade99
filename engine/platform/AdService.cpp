/*
 * Runs simulated rewarded ads as a small state machine per placement. Prepare moves an idle
 * placement to loading, Render counts its wait down and makes it loaded or idle again, and Show
 * uses the loaded ad up. Configure has to come before Prepare. Results are pushed onto one event
 * queue, which Render hands to the listener at the end of its pass.
 */
#include "engine/platform/AdService.h"

#include "engine/core/Log.h"
#include "engine/platform/Network.h"

namespace engine {

AdService::AdService(Engine& engine, Settings s) : settings(s), engine_(engine) {}

AdService::~AdService() = default;

AdService& AdService::Install(Engine& engine, Settings settings) {
  // Loads ask the network switch from inside the frame's system pass, where no system may be
  // added: make sure it exists first.
  Network::Of(engine);
  return *engine.AddSystem(std::make_unique<AdService>(engine, settings));
}

AdService& AdService::Of(Engine& engine) {
  if (auto* a = engine.GetSystem<AdService>()) return *a;
  return Install(engine);
}

void AdService::Configure(const std::string& appId) {
  // An empty id is reported but leaves an earlier valid id in place.
  if (appId.empty()) {
    events_.push_back({Event::Kind::Error, "configured without an app id", false});
    return;
  }
  appId_ = appId;
}

void AdService::Prepare(const std::string& placementId) {
  // Counted before the checks, so rejected and repeated calls show up too.
  ++prepareCalls_;
  if (!configured()) {
    events_.push_back({Event::Kind::Error, "prepare before configure", false});
    return;
  }
  Placement& p = placements_[placementId];
  // A failed load goes back to Idle, so calling Prepare again retries it.
  if (p.state != State::Idle) return;
  p.state = State::Loading;
  // The delay is read once here; changing the setting later does not affect a load under way.
  p.wait = settings.loadDelay;
}

bool AdService::IsLoaded(const std::string& placementId) const {
  auto it = placements_.find(placementId);
  return it != placements_.end() && it->second.state == State::Loaded;
}

bool AdService::Show(const std::string& placementId) {
  ++showCalls_;
  if (showing_ || !IsLoaded(placementId)) return false;
  placements_[placementId].state = State::Idle;  // an ad is shown once
  showingPlacement_ = placementId;
  switch (settings.outcome) {
    case Outcome::Earn:
    case Outcome::Forfeit:
      // These outcomes never set showing_, so the presenter is not called and another ad can show
      // at once.
      events_.push_back({Event::Kind::Closed, placementId, settings.outcome == Outcome::Earn});
      break;
    case Outcome::Watch:
      showing_ = true;
      remaining_ = settings.rewardSeconds;
      if (presenter_) presenter_->Show(placementId, remaining_);
      break;
  }
  return true;
}

void AdService::SetPresenter(std::unique_ptr<AdPresenter> presenter) {
  if (presenter_ && showing_) presenter_->Hide();
  presenter_ = std::move(presenter);
  // A presenter swapped in during an ad picks up at the seconds left, not at the full time.
  if (presenter_ && showing_) presenter_->Show(showingPlacement_, remaining_);
}

void AdService::Finish(bool earned) {
  showing_ = false;
  if (presenter_) presenter_->Hide();
  events_.push_back({Event::Kind::Closed, showingPlacement_, earned});
}

void AdService::Close() {
  // Render ends the ad itself at zero, so closing during the countdown normally forfeits the
  // reward.
  if (showing_) Finish(remaining_ <= 0);
}

void AdService::Render() {
  const float dt = engine_.time().unscaledDeltaTime;
  for (auto& [id, p] : placements_) {
    if (p.state != State::Loading) continue;
    p.wait -= dt;
    if (p.wait > 0) continue;
    // Network and fill are tested only when the wait runs out, not when Prepare is called.
    if (!Network::Of(engine_).IsReachable()) {
      p.state = State::Idle;
      events_.push_back({Event::Kind::Error, "no network connection", false});
    } else if (!settings.fill) {
      p.state = State::Idle;
      events_.push_back({Event::Kind::Error, "no ad available for " + id, false});
    } else {
      p.state = State::Loaded;
      events_.push_back({Event::Kind::Loaded, id, false});
    }
  }
  if (showing_) {
    // With 5 seconds to watch and frames of 0.5 seconds, the tenth frame reaches 0 and earns the
    // reward.
    remaining_ -= dt;
    if (presenter_) presenter_->Update(remaining_ > 0 ? remaining_ : 0);
    if (remaining_ <= 0) {
      remaining_ = 0;
      Finish(true);
    }
  }
  // Listeners may prepare or show again; what that queues waits for the next frame.
  delivering_.swap(events_);
  // Callbacks can push to events_ while this loop runs; walking a separate vector keeps its
  // references valid.
  for (const Event& e : delivering_) {
    switch (e.kind) {
      case Event::Kind::Loaded:
        if (listener_.onLoaded) listener_.onLoaded(e.text);
        break;
      case Event::Kind::Error:
        if (listener_.onError) listener_.onError(e.text);
        break;
      case Event::Kind::Closed:
        if (listener_.onClosed) listener_.onClosed(AdReward{e.text, e.earned});
        break;
    }
  }
  delivering_.clear();
}

}  // namespace engine
