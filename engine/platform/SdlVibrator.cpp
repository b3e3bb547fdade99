/*
 * Turns an on/off pattern into a queue of timed pulses for the first haptic device that can
 * rumble. Vibrate fills the queue and Render starts the pulses that have come due, so their timing
 * is only as fine as the calls to Render. Without such a device haptic_ stays null: Vibrate
 * refuses and the other calls do nothing.
 */
#include "engine/platform/SdlVibrator.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr float kStrength = 0.75f;
constexpr int64_t kDefaultMs = 400;  // a phone's plain vibration
}  // namespace

SdlVibrator::SdlVibrator() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  subsystem_ = true;
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      haptic_ = h;
      Log::Info("vibration: rumbling '", SDL_HapticName(i) ? SDL_HapticName(i) : "haptic device", "'");
    } else {
      SDL_HapticClose(h);
    }
  }
}

SdlVibrator::~SdlVibrator() {
  if (haptic_) {
    SDL_HapticRumbleStop(haptic_);
    SDL_HapticClose(haptic_);
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlVibrator::Rumble(int64_t ms) {
  // A pulse that is already over arrives with zero or less and is skipped; a long one is cut at
  // 10000 ms.
  if (haptic_ && ms > 0)
    SDL_HapticRumblePlay(haptic_, kStrength, static_cast<Uint32>(std::min<int64_t>(ms, 10000)));
}

bool SdlVibrator::Vibrate(std::span<const int64_t> patternMs, std::string& error) {
  if (!haptic_) {
    error = "no rumble device";
    return false;
  }
  pending_.clear();
  auto at = Clock::now();
  for (size_t i = 0; i < patternMs.size(); ++i) {
    const int64_t ms = std::max<int64_t>(0, patternMs[i]);
    // Odd entries are the on times: {0, 100, 50, 200} queues 100 ms at once and 200 ms starting
    // 150 ms in.
    if (i % 2 == 1) pending_.push_back({at, ms});
    at += std::chrono::milliseconds(ms);
  }
  Render();  // a pattern without an initial delay starts now, not next frame
  return true;
}

void SdlVibrator::VibrateDefault() { Rumble(kDefaultMs); }

void SdlVibrator::Cancel() {
  // The queue must go too, or a later Render would start the remaining pulses.
  pending_.clear();
  if (haptic_) SDL_HapticRumbleStop(haptic_);
}

void SdlVibrator::Render() {
  if (pending_.empty()) return;
  const auto now = Clock::now();
  size_t done = 0;
  for (; done < pending_.size() && pending_[done].start <= now; ++done) {
    // A pulse whose start the frame loop missed plays what is left of it.
    const auto late =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - pending_[done].start).count();
    // A 200 ms pulse reached 30 ms late plays for 170 ms.
    Rumble(pending_[done].ms - late);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(done));
}

}  // namespace engine
