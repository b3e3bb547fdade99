#pragma once
// The sideways slide of a browse arrow's container (garage and part customisation): eased out
// cubically over a duration of real time, the vertical position kept, ending exactly on the target.
// One running slide per arrow: starting a new one stops the old one first.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class RectTransform;
}

namespace game {

class ArrowSlide {
 public:
  // Starts the slide as a routine of owner; without a running owner the arrow is put there at once.
  void SlideTo(engine::Component& owner, engine::RectTransform* rect, float targetX, float duration);
  // Stops a running slide and puts the arrow at x at once.
  void SnapTo(engine::Component& owner, engine::RectTransform* rect, float x);
  bool IsRunning() const { return handle_.IsRunning(); }

 private:
  static engine::Routine Run(const engine::Component& owner, engine::Ref<engine::RectTransform> rect,
                             float targetX, float duration);
  engine::RoutineHandle handle_;
};

}  // namespace game
