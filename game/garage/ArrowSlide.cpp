/*
 * Runs at most one slide coroutine per arrow and moves only the x of its anchored position.
 * SlideTo and SnapTo both stop the running slide before they write, since it would otherwise
 * overwrite x in the next frame.
 */
#include "game/garage/ArrowSlide.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/MenuManager.h"

namespace game {

void ArrowSlide::SlideTo(engine::Component& owner, engine::RectTransform* rect, float targetX,
                         float duration) {
  if (handle_.IsRunning()) owner.StopRoutine(handle_);
  if (!rect) return;
  if (!owner.isActiveAndEnabled()) {
    rect->anchoredPosition.x = targetX;
    return;
  }
  handle_ = owner.StartRoutine(Run(owner, rect, targetX, duration));
}

void ArrowSlide::SnapTo(engine::Component& owner, engine::RectTransform* rect, float x) {
  if (handle_.IsRunning()) owner.StopRoutine(handle_);
  if (rect) rect->anchoredPosition.x = x;
}

engine::Routine ArrowSlide::Run(const engine::Component& owner, engine::Ref<engine::RectTransform> rect,
                                float targetX, float duration) {
  if (!rect) co_return;
  const float startX = rect->anchoredPosition.x;
  float t = 0;
  // A duration of 0 or less skips the loop and lands on targetX at once.
  while (t < duration) {
    // Real time, as every menu slide: the garage moves the same under any time scale.
    t += owner.time().unscaledDeltaTime;
    // The rect may have been destroyed while the routine waited for the frame.
    if (!rect) co_return;
    rect->anchoredPosition.x = startX + (targetX - startX) * MenuManager::SlideEase(t, duration);
    co_await engine::NextFrame();
  }
  if (rect) rect->anchoredPosition.x = targetX;
}

}  // namespace game
