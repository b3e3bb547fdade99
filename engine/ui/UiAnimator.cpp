/*
 * Plays one key-framed clip at a time by sampling its scale, position and alpha tracks and writing
 * the results to the object. SetTrigger picks the clip, rewinds time_ and applies the first frame;
 * OnCanvasUpdate then advances time_ and applies further frames until the longest track ends.
 * playing_ is an index into clips, or -1 when idle.
 */
#include "engine/ui/UiAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const std::vector<std::pair<UiEase, const char*>>& EnumNamesOf(UiEase) {
  static const std::vector<std::pair<UiEase, const char*>> names = {
      {UiEase::Linear, "Linear"},
      {UiEase::EaseOutCubic, "EaseOutCubic"},
      {UiEase::EaseInOutCubic, "EaseInOutCubic"}};
  return names;
}

void UiAnimationClip::Reflect(RecordBuilder<UiAnimationClip>& b) {
  b.Field("name", &UiAnimationClip::name)
      .Field("scale", &UiAnimationClip::scale)
      .Field("position", &UiAnimationClip::position)
      .Field("alpha", &UiAnimationClip::alpha)
      .Field("ease", &UiAnimationClip::ease)
      .Field("deactivateAtEnd", &UiAnimationClip::deactivateAtEnd);
}

// Relies on each track's last key being its latest. A clip without keys lasts 0 and finishes on
// the first update.
float UiAnimationClip::duration() const {
  float d = 0;
  for (const auto* keys : {&scale, &position, &alpha})
    if (!keys->empty()) d = std::max(d, keys->back().time);
  return d;
}

void UiAnimator::Reflect(TypeBuilder<UiAnimator>& t) {
  t.Field("clips", &UiAnimator::clips).Field("useUnscaledTime", &UiAnimator::useUnscaledTime);
}

const std::string& UiAnimator::currentClip() const {
  static const std::string none;
  return playing_ >= 0 ? clips[static_cast<size_t>(playing_)].name : none;
}

namespace {

float Ease(UiEase e, float k) {
  switch (e) {
    case UiEase::EaseOutCubic:
      return 1 - (1 - k) * (1 - k) * (1 - k);
    case UiEase::EaseInOutCubic:
      // Two cubic halves meet at 0.5: k = 0.25 gives 0.0625 and k = 0.75 gives 0.9375.
      return k < 0.5f ? 4 * k * k * k : 1 - std::pow(-2 * k + 2, 3.0f) / 2;
    case UiEase::Linear:
      break;
  }
  return k;
}

// Keys are taken in time order; before the first and after the last the value holds.
Vec3 Sample(const std::vector<UiAnimationKey>& keys, float t, UiEase ease) {
  // Needs at least one key; Apply checks for empty tracks before calling.
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float k = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return glm::mix(keys[i - 1].value, keys[i].value, Ease(ease, Clamp01(k)));
    }
  }
  return keys.back().value;
}

}  // namespace

// The first clip with the name wins. A clip still playing is replaced without raising
// onClipFinished.
void UiAnimator::SetTrigger(const std::string& name) {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name != name) continue;
    playing_ = static_cast<int>(i);
    time_ = 0;
    Apply(clips[i], 0);
    return;
  }
  Log::WarnOnce("ui-animator:" + gameObject().name() + ":" + name, "UiAnimator on ", gameObject().name(),
                ": no clip for trigger '", name, "'");
}

void UiAnimator::Apply(const UiAnimationClip& clip, float t) {
  // An empty track leaves its property as it is.
  if (!clip.scale.empty()) {
    const Vec3 s = Sample(clip.scale, t, clip.ease);
    if (transform().localScale() != s) transform().SetLocalScale(s);
  }
  if (!clip.position.empty())
    if (RectTransform* r = rectTransform()) r->anchoredPosition = Vec2(Sample(clip.position, t, clip.ease));
  if (!clip.alpha.empty()) {
    CanvasGroup* g = GetComponent<CanvasGroup>();
    if (!g) g = gameObject().AddComponent<CanvasGroup>();
    g->alpha = Clamp01(Sample(clip.alpha, t, clip.ease).x);
  }
}

void UiAnimator::OnCanvasUpdate(float dt) {
  // clips is public and may have shrunk since the trigger, so the index is checked again.
  if (playing_ < 0 || playing_ >= static_cast<int>(clips.size())) {
    playing_ = -1;
    return;
  }
  time_ += useUnscaledTime ? dt : time().deltaTime;
  const UiAnimationClip& clip = clips[static_cast<size_t>(playing_)];
  Apply(clip, time_);
  if (time_ >= clip.duration()) {
    // The name and flag are copied and playing_ is cleared before the event, because a listener
    // may change clips, leaving the reference dangling, or trigger the next clip.
    const std::string name = clip.name;
    const bool deactivate = clip.deactivateAtEnd;
    playing_ = -1;
    onClipFinished.Invoke(name);
    if (deactivate) gameObject().SetActive(false);
  }
}

}  // namespace engine
