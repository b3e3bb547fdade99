#pragma once
// One finger's press as the UI sees it, handed to the handlers it reaches.
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

struct PointerEventData {
  int fingerId = 0;
  Vec2 position{0};              // window pixels, origin bottom left
  Vec2 delta{0};                 // pixels moved since the last event
  Vec2 pressPosition{0};         // where the finger went down
  Ref<GameObject> pointerPress;  // the object that took the press (receives up and click)
  Ref<GameObject> pointerDrag;   // the object that takes drags
  Ref<GameObject> pressRaycast;  // what the press ray hit
  bool dragging = false;
  bool eligibleForClick = false;
};

}  // namespace engine
