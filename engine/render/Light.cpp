/*
 * Registers a light with the renderer for as long as it is enabled, and describes its fields and
 * enum names for reflection; in an engine without a RenderSystem, enabling and disabling do
 * nothing.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// The unnamed argument only picks the overload by its enum type; its value is unused.
const std::vector<std::pair<LightType, const char*>>& EnumNamesOf(LightType) {
  static const std::vector<std::pair<LightType, const char*>> names{
      {LightType::Directional, "Directional"}, {LightType::Point, "Point"}, {LightType::Spot, "Spot"}};
  return names;
}

const std::vector<std::pair<LightShadows, const char*>>& EnumNamesOf(LightShadows) {
  static const std::vector<std::pair<LightShadows, const char*>> names{
      {LightShadows::None, "None"}, {LightShadows::Hard, "Hard"}, {LightShadows::Soft, "Soft"}};
  return names;
}

void Light::Reflect(TypeBuilder<Light>& t) {
  // The key is "lightType" although the member is called type.
  t.Field("lightType", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("shadowBias", &Light::shadowBias);
}

void Light::OnEnable() {
  if (auto* r = engine().GetSystem<RenderSystem>()) r->AddLight(this);
}
void Light::OnDisable() {
  if (auto* r = engine().GetSystem<RenderSystem>()) r->RemoveLight(this);
}

}  // namespace engine
