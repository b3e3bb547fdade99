#pragma once
// The look of one level: sky, ambient light (flat, or a sky and a ground half), the sun's colour
// and strength, exposure and the tone curve, and fog. Placed
// in a level's content and applied when the level starts. The renderer's settings outlive the
// scene, so every level states its whole look rather than inheriting the last level's.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace game {

class LevelEnvironment : public engine::Component {
 public:
  engine::AssetRef<engine::Material> levelSkybox;
  engine::Color ambientColor{0.5f, 0.5f, 0.5f, 1};
  // With the hemisphere on, ambientColor lights what faces the sky and this what faces the ground.
  bool hemisphereAmbient = false;
  engine::Color groundAmbientColor{0.5f, 0.5f, 0.5f, 1};
  float exposure = 1;
  bool toneCurve = false;
  engine::Color sunColor{1, 1, 1, 1};
  float sunIntensity = 1.2f;
  bool enableFog = false;
  engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.02f;
  // Linear fog from fogStart to fogEnd (metres) when fogEnd > fogStart; else the renderer's fog
  // mode stays as it is, with fogDensity.
  float fogStart = 0;
  float fogEnd = 0;

  static void Reflect(engine::TypeBuilder<LevelEnvironment>& t);

  void Start() override;
  void ApplyEnvironmentSettings();
};

}  // namespace game
