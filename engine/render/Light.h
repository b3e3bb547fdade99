#pragma once
// A light. The renderer lights the world with the first enabled directional light (in the order
// lights were enabled); it shines along its object's +Z.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };
const std::vector<std::pair<LightType, const char*>>& EnumNamesOf(LightType);
const std::vector<std::pair<LightShadows, const char*>>& EnumNamesOf(LightShadows);

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 1;
  float shadowBias = 0.05f;

  static void Reflect(TypeBuilder<Light>& t);
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
