#include "engine/render/QualitySettings.h"

namespace engine {

void QualitySettings::ApplyLevel(int index) {
  vSyncCount = 0;
  targetFrameRate = 60;
  switch (index) {
    case 0:
      shadows = ShadowQuality::Disable;
      antiAliasing = 0;
      masterTextureLimit = 1;
      break;
    case 1:
      // The cascade count is not set here: coming from level 3 it stays 4, from the defaults 1.
      shadows = ShadowQuality::HardOnly;
      shadowResolution = ShadowResolution::Low;
      shadowDistance = 35;
      antiAliasing = 0;
      masterTextureLimit = 0;
      break;
    case 2:
      shadows = ShadowQuality::All;
      shadowResolution = ShadowResolution::Medium;
      shadowDistance = 65;
      shadowCascades = 2;
      antiAliasing = 2;
      masterTextureLimit = 0;
      break;
    case 3:
      shadows = ShadowQuality::All;
      shadowResolution = ShadowResolution::High;
      shadowDistance = 110;
      shadowCascades = 4;
      antiAliasing = 4;
      masterTextureLimit = 0;
      break;
    default:
      // Returns before currentLevel is written, so it still names the last level that was really
      // applied.
      return;
  }
  currentLevel = index;
}

int QualitySettings::shadowMapSize() const {
  switch (shadowResolution) {
    // Low is the phone's default: at 512 texels the drone's shadow showed stair-steps a player
    // sees, at 1024 (with the hard path's four filtered taps) its edge is clean.
    case ShadowResolution::Low:
      return 1024;
    case ShadowResolution::Medium:
      return 1536;
    case ShadowResolution::High:
      return 2048;
    case ShadowResolution::VeryHigh:
      return 4096;
  }
  return 1024;
}

// Rounds down to a supported count: 3 gives 2, 8 gives 4, and zero or less gives 1.
int QualitySettings::cascadeCount() const {
  if (shadowCascades >= 4) return 4;
  if (shadowCascades >= 2) return 2;
  return 1;
}

}  // namespace engine
