#pragma once
// A vibrator that only remembers what it was asked to do: the double of tests and headless runs.
// It can pretend to have no motor, or to fail, so callers' fallbacks can be checked.
#include <string>
#include <vector>

#include "engine/platform/Vibrator.h"

namespace engine {

class RecordingVibrator : public Vibrator {
 public:
  bool hasVibrator = true;
  // When not empty, Vibrate fails with this message.
  std::string failWith;

  std::vector<std::vector<int64_t>> patterns;  // every pattern played, in order
  int defaultVibrations = 0;
  int cancels = 0;

  bool HasVibrator() override { return hasVibrator; }
  bool Vibrate(std::span<const int64_t> patternMs, std::string& error) override;
  void VibrateDefault() override { ++defaultVibrations; }
  void Cancel() override { ++cancels; }
};

}  // namespace engine
