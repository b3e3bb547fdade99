// The mission's small UI animations. They run on real time so that they keep moving while the
// game is frozen (pause, slow motion).
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/mission/DroneController.h"

namespace game {

using engine::GameObject;

// Alpha rises from 0 to 1 and falls back once a second: it is 0.5 at 0.25 s and 1 at 0.5 s.
void DroneController::BlinkText(engine::Text* text) {
  if (text) text->color.a = engine::PingPong(static_cast<float>(time().unscaledTime) * 2.0f, 1.0f);
}

// With no object, or while this controller is inactive, nothing starts and the handle is empty.
// The object then keeps its scale and active state, so a pop-out does not hide it.
engine::RoutineHandle DroneController::JuicyScaleUI(GameObject* obj, engine::Vec3 targetScale, float duration,
                                                    bool isPopIn) {
  if (!obj || !isActiveAndEnabled()) return {};
  return StartRoutine(JuicyScaleRoutine(obj, targetScale, duration, isPopIn));
}

engine::RoutineHandle DroneController::JuicySlideUI(engine::RectTransform* rect, engine::Vec2 targetPos,
                                                    float duration) {
  if (!rect || !isActiveAndEnabled()) return {};
  return StartRoutine(JuicySlideRoutine(rect, targetPos, duration));
}

// The object is held by a Ref because it can be destroyed between two frames; it is tested after
// each wait, before it is touched again. A duration of zero skips the loop, and with it the
// division, and goes straight to the target.
engine::Routine DroneController::JuicyScaleRoutine(engine::Ref<GameObject> obj, engine::Vec3 target,
                                                   float duration, bool popIn) {
  if (popIn) obj->SetActive(true);
  const engine::Vec3 start = obj->transform().localScale();
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += time().unscaledDeltaTime;
    const float t = elapsed / duration;
    float factor;
    if (popIn) {
      // Back-out: overshoots past the target before settling on it.
      const float u = t - 1;
      // Gives 0 at t = 0, about 1.09 at t = 0.5, a peak near 1.1 shortly after, and 1 at t = 1.
      factor = 1 + 2.70158f * u * u * u + 1.70158f * u * u;
    } else {
      factor = engine::Clamp01(t);
    }
    obj->transform().SetLocalScale(start + (target - start) * factor);
    co_await engine::NextFrame();
    if (!obj) co_return;
  }
  // The last step can carry t past 1, so the exact target is set here. A pop-out is deactivated
  // only now, after its last frame was shown.
  obj->transform().SetLocalScale(target);
  if (!popIn) obj->SetActive(false);
}

// Slides from wherever the rect stands now. Unlike a pop-out it leaves the object active at the
// end.
engine::Routine DroneController::JuicySlideRoutine(engine::Ref<engine::RectTransform> rect,
                                                   engine::Vec2 target, float duration) {
  SetActive(rect, true);
  const engine::Vec2 start = rect->anchoredPosition;
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += time().unscaledDeltaTime;
    rect->anchoredPosition = start + (target - start) * engine::EaseOutCubic(elapsed, duration);
    co_await engine::NextFrame();
    if (!rect) co_return;
  }
  rect->anchoredPosition = target;
}

}  // namespace game
