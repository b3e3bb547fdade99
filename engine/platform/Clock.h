#pragma once
// The local clock and calendar: the one source of "now" for everything the player lives by
// (energy refills, the daily challenge set, offers, ad cooldowns). A window run reads the device's
// wall clock. A headless run follows simulated time: it starts at a given moment and moves on by
// the real seconds of each stepped frame, so a scripted run can play past a refill or past
// midnight. Tests may also stop it at a moment and move it by hand.
// Reached through Clock::Of(engine).
#include "engine/core/Engine.h"
#include "engine/platform/DateTime.h"

namespace engine {

class Clock : public EngineSystem {
 public:
  explicit Clock(const Time& frameClock) : frames_(&frameClock) {}
  // The engine's clock, added (reading the wall clock) on first use.
  static Clock& Of(Engine& engine);

  // The local date and time now.
  DateTime Now() const;
  DateTime Today() const { return Now().Date(); }

  // From now on Now() is t and stands still, until Advance moves it or another mode is chosen.
  void Set(DateTime t);
  // From now on Now() is start plus the real seconds of every frame stepped since this call.
  void FollowFrames(DateTime start);
  // Moves the clock on by d (from the wall clock's present reading when it was following it).
  void Advance(TimeSpan d);
  void UseSystemTime() { mode_ = Mode::System; }
  // True unless the wall clock is read.
  bool isSet() const { return mode_ != Mode::System; }
  bool followsFrames() const { return mode_ == Mode::Frames; }

  // The device's local wall clock.
  static DateTime SystemNow();

 private:
  enum class Mode { System, Fixed, Frames };
  const Time* frames_;
  Mode mode_ = Mode::System;
  DateTime now_;          // Fixed: the time; Frames: the time when frameBase_ was read
  double frameBase_ = 0;  // Frames: the frame clock's real seconds at now_
};

}  // namespace engine
