#pragma once
// Clips everything under it to its own rectangle (the viewport of a scroll view). The clip is the
// screen-aligned bounding box of the rectangle; touches outside it do not reach what it hides.
#include "engine/assets/Reflection.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectMask : public UiBehaviour {
 public:
  static void Reflect(TypeBuilder<RectMask>&) {}
};

}  // namespace engine
