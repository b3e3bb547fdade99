#pragma once
// The play tab's launch button breathes: its scale swells and settles once a period, and its glow
// (an optional image behind it) brightens with the swell, so that the next step stands out without
// the menu moving. Unscaled time: the pulse runs the same while the game is slowed.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class LaunchPulse : public engine::Component {
 public:
  float period = 1.6f;              // seconds per breath
  float swell = 0.06f;              // the share the scale grows by at the top of a breath
  engine::Ref<engine::Image> glow;  // optional: its alpha follows the breath
  float glowMin = 0.15f, glowMax = 0.6f;

  static void Reflect(engine::TypeBuilder<LaunchPulse>& t);

  // 0 at rest, 1 at the top of the breath, t seconds into it (a smooth cosine wave).
  static float Breath(float t, float period);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Vec3 restScale_{1};
  float clock_ = 0;
};

}  // namespace game
