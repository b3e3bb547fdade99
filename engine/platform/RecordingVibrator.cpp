/*
 * Fakes a vibrator by noting accepted patterns; a refused call, through failWith or a missing
 * motor, leaves the history and the count alone.
 */
#include "engine/platform/RecordingVibrator.h"

namespace engine {

bool RecordingVibrator::Vibrate(std::span<const int64_t> patternMs, std::string& error) {
  if (!failWith.empty()) {
    error = failWith;
    return false;
  }
  if (!hasVibrator) {
    error = "no vibrator";
    return false;
  }
  if (patterns.size() == kHistory) patterns.pop_front();
  patterns.emplace_back(patternMs.begin(), patternMs.end());
  ++patternsPlayed;
  return true;
}

}  // namespace engine
