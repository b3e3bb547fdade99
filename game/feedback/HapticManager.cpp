#include "game/feedback/HapticManager.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Vibrator.h"

namespace game {

void HapticManager::Awake() {
  if (!ClaimInstance(/*keepAcrossScenes=*/true)) gameObject().SetActive(false);
}

bool HapticManager::PlayPattern(std::span<const int64_t> pattern, std::string& error) {
  // Read on every call (no cached handle): the settings panel may have just changed it.
  if (engine::Preferences::Of(engine()).GetInt("Vibration", 1) == 0) return true;
  engine::Vibrator* vibrator = engine::Vibrator::Of(engine());
  try {
    if (!vibrator || !vibrator->HasVibrator()) return true;
    return vibrator->Vibrate(pattern, error);
  } catch (const std::exception& e) {
    // A platform bridge that throws is one more way for the device to refuse.
    error = e.what();
    return false;
  }
}

void HapticManager::PlayClickHaptic() {
  std::string ignored;
  PlayPattern(CLICK_PATTERN, ignored);
}

void HapticManager::PlayMenuPanelHaptic() {
  std::string ignored;
  PlayPattern(MENU_PANEL_PATTERN, ignored);
}

void HapticManager::PlayMissileFireHaptic() {
  std::string ignored;
  PlayPattern(MISSILE_FIRE_PATTERN, ignored);
}

void HapticManager::PlayExplosionHaptic() {
  std::string error;
  if (PlayPattern(EXPLOSION_PATTERN, error)) return;
  engine::Log::Warn("Haptic Error: ", error);
  if (engine::Vibrator* vibrator = engine::Vibrator::Of(engine())) vibrator->VibrateDefault();
}

}  // namespace game
