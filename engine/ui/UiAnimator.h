#pragma once
// Plays short clips on a UI object when a named trigger is set ("Show", "Hide"): key frames of
// scale, anchored position and opacity (through a fade group on the object, added when a clip
// needs one), on real time so menus animate while the game is frozen. A trigger with no clip of
// that name is logged once and ignored.
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

struct UiAnimationKey {
  float time = 0;
  Vec3 value{1};  // scale xyz, position xy, or opacity x
  static void Reflect(RecordBuilder<UiAnimationKey>& b) {
    b.Field("time", &UiAnimationKey::time).Field("value", &UiAnimationKey::value);
  }
};

enum class UiEase { Linear, EaseOutCubic, EaseInOutCubic };
const std::vector<std::pair<UiEase, const char*>>& EnumNamesOf(UiEase);

struct UiAnimationClip {
  std::string name;  // the trigger that plays it
  std::vector<UiAnimationKey> scale;
  std::vector<UiAnimationKey> position;
  std::vector<UiAnimationKey> alpha;
  UiEase ease = UiEase::Linear;  // between each pair of keys
  bool deactivateAtEnd = false;  // a "Hide" clip can switch the object off when done
  static void Reflect(RecordBuilder<UiAnimationClip>& b);
  float duration() const;
};

class UiAnimator : public UiBehaviour {
 public:
  std::vector<UiAnimationClip> clips;
  bool useUnscaledTime = true;
  UiEvent<const std::string&> onClipFinished;

  static void Reflect(TypeBuilder<UiAnimator>& t);

  // Plays the clip of that name from its start, showing its first frame at once.
  void SetTrigger(const std::string& name);
  bool isPlaying() const { return playing_ >= 0; }
  const std::string& currentClip() const;
  float clipTime() const { return time_; }

 protected:
  void OnCanvasUpdate(float dt) override;

 private:
  void Apply(const UiAnimationClip& clip, float t);
  int playing_ = -1;
  float time_ = 0;
};

}  // namespace engine
