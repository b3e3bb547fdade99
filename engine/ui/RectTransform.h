#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors (fractions of the parent),
// pivot (fraction of its own size), anchored position of the pivot relative to the anchors, and
// size delta (size minus the anchors' span). Rotation and scale are the object's Transform local
// rotation and scale, so routines that scale a panel simply scale its transform.
//
// Positions and sizes are in UI units (pixels of the 1080 x 1920 reference canvas). The computed
// rectangle and matrix are refreshed by the canvas once a frame, and only where an input changed.
#include "engine/assets/Reflection.h"
#include "engine/math/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

struct Rect {
  Vec2 min{0};
  Vec2 size{0};
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public UiBehaviour {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  static void Reflect(TypeBuilder<RectTransform>& t);

  // Fills the parent (anchors 0..1, no size delta, centred).
  void Stretch();
  // Anchors at one point of the parent (0..1 each) with the given size and anchored position.
  void Place(Vec2 anchor, Vec2 size, Vec2 position = Vec2(0), Vec2 pivotAt = Vec2(0.5f));

  // ---- computed by the canvas -------------------------------------------------------------
  // The rectangle in its own space, whose origin is the pivot.
  const Rect& rect() const { return rect_; }
  Vec2 size() const { return rect_.size; }
  // Own space to canvas space (UI units, origin at the canvas's bottom-left corner; for a world
  // canvas, the canvas object's local space).
  const Mat4& localToCanvas() const { return localToCanvas_; }
  // The four corners in canvas space: bottom left, top left, top right, bottom right.
  void GetCanvasCorners(Vec2 out[4]) const;
  // A canvas-space point in own space.
  Vec2 CanvasToLocal(Vec2 canvasPoint) const;
  // The anchored position the last layout used (a scroll view moves content between layouts).
  Vec2 laidOutPosition() const { return laidOutPosition_; }
  // False until a canvas has laid the rectangle out once.
  bool laidOut() const { return laidOut_; }

 private:
  friend class UiSystem;
  Rect rect_;
  Mat4 localToCanvas_{1};
  Vec2 laidOutPosition_{0};
  bool laidOut_ = false;
};

}  // namespace engine
