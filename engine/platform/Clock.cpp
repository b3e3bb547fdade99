/*
 * Answers "what time is it" from one of three sources: the device's clock, a fixed moment, or a
 * start moment plus elapsed frame time. Set, FollowFrames and Advance change the source or the
 * stored moment, and Now computes the answer on each call.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

Clock& Clock::Of(Engine& engine) {
  if (auto* c = engine.GetSystem<Clock>()) return *c;
  return *engine.AddSystem(std::make_unique<Clock>(engine.time()));
}

DateTime Clock::SystemNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  const auto sub = duration_cast<nanoseconds>(now.time_since_epoch()) % seconds(1);
  auto t =
      DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          // A leap second (tm_sec 60) reads as the last second of the minute.
                          local.tm_sec > 59 ? 59 : local.tm_sec);
  if (!t) return DateTime();
  // Before 1970 the remainder is negative, so a second is added. A quarter second is 250,000,000
  // ns, or 2,500,000 ticks.
  const int64_t subTicks = (sub.count() < 0 ? sub.count() + 1'000'000'000 : sub.count()) / 100;
  return *t + TimeSpan::FromTicks(subTicks);
}

DateTime Clock::Now() const {
  switch (mode_) {
    case Mode::Fixed:
      return now_;
    case Mode::Frames:
      // Started at 23:59:50 with a base of 12, a reading of 27 gives 00:00:05 the next day.
      return now_ + TimeSpan::FromSeconds(frames_->realtimeSinceStartup - frameBase_);
    case Mode::System:
      break;
  }
  return SystemNow();
}

void Clock::Set(DateTime t) {
  mode_ = Mode::Fixed;
  now_ = t;
}

void Clock::FollowFrames(DateTime start) {
  mode_ = Mode::Frames;
  now_ = start;
  frameBase_ = frames_->realtimeSinceStartup;
}

void Clock::Advance(TimeSpan d) {
  // The wall clock cannot be moved, so its reading is frozen first. When following frames, only
  // the start moment shifts and time keeps running.
  if (mode_ == Mode::System) Set(SystemNow());
  now_ = now_ + d;
}

}  // namespace engine
