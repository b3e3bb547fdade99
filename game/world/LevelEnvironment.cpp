/*
 * Copies a level's look onto the renderer's shared settings and onto one directional light. Start
 * applies it once; after a later change to the fields, ApplyEnvironmentSettings has to be called
 * again. Without a render system nothing is applied, the sun included.
 */
#include "game/world/LevelEnvironment.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

namespace game {

void LevelEnvironment::Reflect(engine::TypeBuilder<LevelEnvironment>& t) {
  t.Field("levelSkybox", &LevelEnvironment::levelSkybox)
      .Field("ambientColor", &LevelEnvironment::ambientColor)
      .Field("hemisphereAmbient", &LevelEnvironment::hemisphereAmbient)
      .Field("groundAmbientColor", &LevelEnvironment::groundAmbientColor)
      .Field("exposure", &LevelEnvironment::exposure)
      .Field("toneCurve", &LevelEnvironment::toneCurve)
      .Field("sunColor", &LevelEnvironment::sunColor)
      .Field("sunIntensity", &LevelEnvironment::sunIntensity)
      .Field("enableFog", &LevelEnvironment::enableFog)
      .Field("fogColor", &LevelEnvironment::fogColor)
      .Field("fogDensity", &LevelEnvironment::fogDensity)
      .Field("fogStart", &LevelEnvironment::fogStart)
      .Field("fogEnd", &LevelEnvironment::fogEnd);
}

void LevelEnvironment::Start() { ApplyEnvironmentSettings(); }

void LevelEnvironment::ApplyEnvironmentSettings() {
  engine::RenderSystem* render = engine().GetSystem<engine::RenderSystem>();
  if (!render) return;
  engine::RenderSettings& s = render->settings();
  // An unset skybox leaves the renderer's current one in place, while the ambient, exposure and
  // tone values below are always overwritten.
  if (levelSkybox) s.skybox = levelSkybox.asset;
  s.ambientLight = ambientColor;
  s.hemisphereAmbient = hemisphereAmbient;
  s.ambientGroundLight = groundAmbientColor;
  s.exposure = exposure;
  s.toneCurve = toneCurve;

  // Only the sun takes the level's light; lamps and fill lights keep their own.
  for (engine::Light* light : engine().FindObjectsOfType<engine::Light>()) {
    if (light->type != engine::LightType::Directional) continue;
    light->color = sunColor;
    light->intensity = sunIntensity;
    // The first directional light found counts as the sun; a second one would keep its own colour
    // and strength.
    break;
  }

  s.fog = enableFog;
  if (enableFog) {
    s.fogColor = fogColor;
    s.fogDensity = fogDensity;
    // Both distances default to 0 and fail this test, so a level that sets only a density leaves
    // the mode and the distances alone.
    if (fogEnd > fogStart) {
      s.fogMode = engine::FogMode::Linear;
      s.fogStartDistance = fogStart;
      s.fogEndDistance = fogEnd;
    }
  }
  render->UpdateEnvironment();
}

}  // namespace game
