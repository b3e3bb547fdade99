#pragma once
// A vibrator that only remembers what it was asked to do: the double of tests and headless runs.
// It can pretend to have no motor, or to fail, so callers' fallbacks can be checked.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/platform/Vibrator.h"

namespace engine {

class RecordingVibrator : public Vibrator {
 public:
  bool hasVibrator = true;
  // When not empty, Vibrate fails with this message.
  std::string failWith;

  // The latest patterns played, oldest first: a long headless run must not keep them all.
  static constexpr size_t kHistory = 64;
  std::deque<std::vector<int64_t>> patterns;
  long long patternsPlayed = 0;  // all of them, including those no longer in the history
  int defaultVibrations = 0;
  int cancels = 0;

  bool HasVibrator() override { return hasVibrator; }
  bool Vibrate(std::span<const int64_t> patternMs, std::string& error) override;
  void VibrateDefault() override { ++defaultVibrations; }
  void Cancel() override { ++cancels; }
};

}  // namespace engine
