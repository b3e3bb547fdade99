#pragma once
// Animates a target's indicator arrow: it grows and rises with its distance from the camera so it
// stays readable far away, turns to the camera about the vertical, and bobs on real time so it
// keeps moving while the game is paused or slowed.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace game {

class FloatingArrow : public engine::Component {
 public:
  float bobbingSpeed = 4;  // radians per second
  float bobbingAmount = 0.3f;
  float maxDistance = 300;
  float minDistance = 50;
  engine::Vec3 maxScale{4, 4, 4};
  engine::Vec3 minScale{1, 1, 1};
  float maxHeightOffset = 40;
  engine::Vec3 originalLocalPos{0};
  engine::Ref<engine::Camera> mainCam;

  static void Reflect(engine::TypeBuilder<FloatingArrow>& t);

  void Start() override;
  void Update() override;
};

}  // namespace game
