#pragma once
// The look of the world that is not an object: sky, flat ambient light and fog. One per renderer
// (engine.GetSystem<RenderSystem>()->settings()).
#include <memory>

#include "engine/math/Color.h"

namespace engine {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  // The sky material; null draws the vertical gradient below.
  std::shared_ptr<Material> skybox;
  Color skyTopColor{0.32f, 0.52f, 0.82f, 1};
  Color skyHorizonColor{0.78f, 0.86f, 0.94f, 1};
  Color skyGroundColor{0.42f, 0.40f, 0.38f, 1};

  // Ambient light: flat, or with the hemisphere on, this colour on surfaces facing up and the
  // ground's on those facing down, blended by the normal between.
  Color ambientLight{0.5f, 0.5f, 0.5f, 1};
  bool hemisphereAmbient = false;
  Color ambientGroundLight{0.5f, 0.5f, 0.5f, 1};
  // Lit surfaces are scaled by the exposure and, with the tone curve on, rolled off towards white
  // on a filmic shoulder, so a strong sun does not burn bright ground flat.
  bool toneCurve = false;
  float exposure = 1;

  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.02f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;

  // Bumped by the renderer when asked to recompute the environment lighting. Lighting here is a
  // flat ambient term read every frame, so nothing is baked; the counter lets callers see it ran.
  int environmentUpdates = 0;
};

}  // namespace engine
