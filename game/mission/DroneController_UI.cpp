// The mission's small UI animations. They run on real time so that they keep moving while the
// game is frozen (pause, slow motion).
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"

namespace game {

using engine::GameObject;

void DroneController::BlinkText(GameObject* textObject) {
  if (!textObject) return;
  MissionBridge::SetTextAlpha(textObject,
                              engine::PingPong(static_cast<float>(time().unscaledTime) * 2.0f, 1.0f));
}

engine::RoutineHandle DroneController::JuicyScaleUI(GameObject* obj, engine::Vec3 targetScale, float duration,
                                                    bool isPopIn) {
  if (!obj || !isActiveAndEnabled()) return {};
  return StartRoutine(JuicyScaleRoutine(obj, targetScale, duration, isPopIn));
}

engine::RoutineHandle DroneController::JuicySlideUI(GameObject* rect, engine::Vec2 targetPos,
                                                    float duration) {
  if (!rect || !isActiveAndEnabled()) return {};
  return StartRoutine(JuicySlideRoutine(rect, targetPos, duration));
}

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
      factor = 1 + 2.70158f * u * u * u + 1.70158f * u * u;
    } else {
      factor = engine::Clamp01(t);
    }
    obj->transform().SetLocalScale(start + (target - start) * factor);
    co_await engine::NextFrame();
    if (!obj) co_return;
  }
  obj->transform().SetLocalScale(target);
  if (!popIn) obj->SetActive(false);
}

engine::Routine DroneController::JuicySlideRoutine(engine::Ref<GameObject> rect, engine::Vec2 target,
                                                   float duration) {
  if (!rect->activeSelf()) rect->SetActive(true);
  const engine::Vec2 start = MissionBridge::GetAnchoredPosition(rect);
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += time().unscaledDeltaTime;
    MissionBridge::SetAnchoredPosition(rect,
                                       start + (target - start) * engine::EaseOutCubic(elapsed, duration));
    co_await engine::NextFrame();
    if (!rect) co_return;
  }
  MissionBridge::SetAnchoredPosition(rect, target);
}

}  // namespace game
