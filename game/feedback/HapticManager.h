#pragma once
// The one haptic service of the run: four fixed vibration patterns (click, menu panel, missile
// fire, explosion), all silenced by the player's "Vibration" setting. Kept across scene loads like
// the audio service; callers reach it through Instance() and skip their call when it is null.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace game {

class HapticManager : public engine::Component, public engine::SingleInstance<HapticManager> {
 public:
  // Milliseconds in the Android pattern form: a delay, then on and off durations alternating.
  static constexpr std::array<int64_t, 2> CLICK_PATTERN{0, 15};
  static constexpr std::array<int64_t, 2> MENU_PANEL_PATTERN{0, 10};
  static constexpr std::array<int64_t, 2> MISSILE_FIRE_PATTERN{0, 20};
  static constexpr std::array<int64_t, 6> EXPLOSION_PATTERN{0, 100, 30, 80, 20, 50};

  void Awake() override;

  void PlayClickHaptic();
  void PlayMenuPanelHaptic();
  void PlayMissileFireHaptic();
  // The only pattern whose failure is reported: a warning, then the plain single vibration, so
  // the player still feels the blast.
  void PlayExplosionHaptic();

 private:
  // False when the vibrator refused the pattern (error holds why); true otherwise, including
  // when vibration is off or there is no motor.
  bool PlayPattern(std::span<const int64_t> pattern, std::string& error);
};

}  // namespace game
