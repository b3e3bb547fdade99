#pragma once
// The device's vibration motor. Patterns use the Android form: milliseconds, the first entry a
// delay, then on and off durations alternating; a pattern plays once. Desktop builds rumble an
// SDL haptic device when one exists; tests use RecordingVibrator. Reached through
// Vibrator::Of(engine); an engine without one does not vibrate.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class Vibrator : public EngineSystem {
 public:
  // Adds v as the engine's vibrator (one per engine).
  static Vibrator& Install(Engine& engine, std::unique_ptr<Vibrator> v);
  // The platform's vibrator: Android's service, else an SDL rumble device (which may be absent).
  static std::unique_ptr<Vibrator> CreateDefault();
  // The installed vibrator, or null.
  static Vibrator* Of(Engine& engine);

  virtual bool HasVibrator() = 0;
  // Plays the pattern once. False, with the reason in error, when the device refused.
  virtual bool Vibrate(std::span<const int64_t> patternMs, std::string& error) = 0;
  // The platform's plain single vibration, the fallback when a pattern failed.
  virtual void VibrateDefault() = 0;
  virtual void Cancel() {}
};

}  // namespace engine
