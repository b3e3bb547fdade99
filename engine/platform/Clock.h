#pragma once
// The local clock and calendar. Production reads the device's wall clock; tests set a time and
// advance it by hand, so that cooldowns, refills and day changes can be stepped through.
// Reached through Clock::Of(engine).
#include "engine/core/Engine.h"
#include "engine/platform/DateTime.h"

namespace engine {

class Clock : public EngineSystem {
 public:
  // The engine's clock, added (reading the wall clock) on first use.
  static Clock& Of(Engine& engine);

  // The local date and time now.
  DateTime Now() const;
  DateTime Today() const { return Now().Date(); }

  // From now on Now() is t, until Advance moves it or UseSystemTime lets go.
  void Set(DateTime t);
  void Advance(TimeSpan d);
  void UseSystemTime() { fixed_ = false; }
  bool isSet() const { return fixed_; }

  // The device's local wall clock.
  static DateTime SystemNow();

 private:
  bool fixed_ = false;
  DateTime now_;
};

}  // namespace engine
