#pragma once
// What a canvas keeps about each object of its tree, flattened depth-first so that an object's
// descendants follow it contiguously. Built when the tree's shape changes; the computed values are
// refreshed per frame only where their inputs changed.
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Transform;
class RectTransform;
class CanvasGroup;
class RectMask;
class LayoutGroup;
class Graphic;

struct UiNode {
  GameObject* object = nullptr;
  Transform* transform = nullptr;
  RectTransform* rect = nullptr;  // null: the object fills its parent's rectangle
  CanvasGroup* group = nullptr;
  RectMask* mask = nullptr;
  LayoutGroup* layout = nullptr;
  int parent = -1;
  int end = 0;  // one past the last descendant
  size_t siblingIndex = 0;
  size_t childCount = 0;

  // Inputs last laid out (a difference means the rectangle must be recomputed).
  Vec2 inAnchorMin{0}, inAnchorMax{0}, inPosition{0}, inSizeDelta{0}, inPivot{0};
  uint32_t transformVersion = UINT32_MAX;
  bool laidOut = false;

  // Results.
  Vec2 rectMin{0}, rectSize{0};
  Mat4 toCanvas{1};
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  int clip = -1;  // index into the canvas's clip rectangles, -1: unclipped
};

struct UiGraphicEntry {
  Graphic* graphic = nullptr;
  int node = 0;
};

}  // namespace engine
