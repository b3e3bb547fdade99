#pragma once
// The graphics quality knobs the renderer reads every frame, and the chosen level. It is an engine
// system of its own so that game code (the settings panel) and the renderer share one copy per
// engine: engine.GetSystem<QualitySettings>().
//
// ApplyLevel(index) applies one of the four phone-oriented levels; a level only touches the knobs
// it names, so the others keep what the previous level (or the defaults) left in them.
#include "engine/core/Engine.h"

namespace engine {

enum class ShadowQuality { Disable, HardOnly, All };  // All: hard and soft (filtered) shadows
enum class ShadowResolution { Low, Medium, High, VeryHigh };

class QualitySettings : public EngineSystem {
 public:
  static constexpr int kLevelCount = 4;

  ShadowQuality shadows = ShadowQuality::All;
  ShadowResolution shadowResolution = ShadowResolution::Medium;
  float shadowDistance = 50;
  int shadowCascades = 1;      // 1, 2 or 4; others are rounded down to one of these
  int antiAliasing = 0;        // MSAA samples: 0 (off), 2, 4 or 8
  int masterTextureLimit = 0;  // mip levels skipped at the top: 0 full, 1 half resolution
  int vSyncCount = 1;          // 0: off
  int targetFrameRate = -1;    // frames per second the window loop paces to; <= 0: no pacing
  int currentLevel = -1;       // the last level applied; -1 none yet

  // Sets vertical sync off and the frame rate to 60, then the level's knobs. Other indices set
  // only those two.
  void ApplyLevel(int index);

  // Edge of the shadow map in texels for shadowResolution.
  int shadowMapSize() const;
  // 1, 2 or 4.
  int cascadeCount() const;
};

}  // namespace engine
