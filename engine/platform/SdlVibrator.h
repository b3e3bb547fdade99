#pragma once
// Desktop vibration: the first SDL haptic device that can rumble (a game pad), played segment by
// segment from the frame loop. Without such a device it has no vibrator and does nothing.
#include <chrono>
#include <vector>

#include "engine/platform/Vibrator.h"

struct _SDL_Haptic;

namespace engine {

class SdlVibrator : public Vibrator {
 public:
  SdlVibrator();
  ~SdlVibrator() override;

  bool HasVibrator() override { return haptic_ != nullptr; }
  bool Vibrate(std::span<const int64_t> patternMs, std::string& error) override;
  void VibrateDefault() override;
  void Cancel() override;
  // Starts the pattern's pulses as their time comes.
  void Render() override;

 private:
  using Clock = std::chrono::steady_clock;
  struct Pulse {
    Clock::time_point start;
    int64_t ms;
  };
  void Rumble(int64_t ms);

  _SDL_Haptic* haptic_ = nullptr;
  bool subsystem_ = false;
  std::vector<Pulse> pending_;
};

}  // namespace engine
