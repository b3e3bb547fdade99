#pragma once
// A fade group: multiplies the opacity of everything under it, and can make its controls
// non-interactable or let touches pass through it to what lies behind.
#include "engine/assets/Reflection.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class CanvasGroup : public UiBehaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Starts fresh instead of combining with the groups above.
  bool ignoreParentGroups = false;

  static void Reflect(TypeBuilder<CanvasGroup>& t);
};

}  // namespace engine
