/*
 * Maps the camera distance to one factor t from 0 to 1 and derives the arrow's scale and rise from
 * it each frame. Start captures the rest position, and Update sets the position afresh from it, so
 * offsets never add up. Without a camera only the bob remains.
 */
#include "game/world/FloatingArrow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace game {

void FloatingArrow::Reflect(engine::TypeBuilder<FloatingArrow>& t) {
  t.Field("bobbingSpeed", &FloatingArrow::bobbingSpeed)
      .Field("bobbingAmount", &FloatingArrow::bobbingAmount)
      .Field("maxDistance", &FloatingArrow::maxDistance)
      .Field("minDistance", &FloatingArrow::minDistance)
      .Field("maxScale", &FloatingArrow::maxScale)
      .Field("minScale", &FloatingArrow::minScale)
      .Field("maxHeightOffset", &FloatingArrow::maxHeightOffset);
}

void FloatingArrow::Start() {
  originalLocalPos = transform().localPosition();
  mainCam = engine::Camera::Main(engine());
}

void FloatingArrow::Update() {
  engine::Transform& tr = transform();
  float h = 0;
  if (const engine::Camera* cam = mainCam.get()) {
    const engine::Vec3 camPos = cam->transform().position();
    const engine::Vec3 pos = tr.position();
    const float d = engine::Distance(pos, camPos);
    const float range = maxDistance - minDistance;
    // With the default 50 to 300, a distance of 175 gives t = 0.5: scale 2.5, rise 20. An empty or
    // inverted range becomes a step at maxDistance instead of a division by zero.
    const float t = range > 0 ? engine::Clamp01((d - minDistance) / range) : (d >= maxDistance ? 1.0f : 0.0f);
    tr.SetLocalScale(minScale + (maxScale - minScale) * t);
    h = maxHeightOffset * t;
    const engine::Vec3 flat(camPos.x - pos.x, 0, camPos.z - pos.z);
    // Straight above or below the camera the flat direction has no length, so the old rotation
    // stays.
    if (glm::dot(flat, flat) > engine::kEpsilon) tr.SetRotation(engine::LookRotation(flat));
  }
  const float bob = bobbingAmount * std::sin(static_cast<float>(time().unscaledTime) * bobbingSpeed);
  tr.SetLocalPosition(originalLocalPos + engine::Vec3(0, h + bob, 0));
}

}  // namespace game
