/*
 * Holds the field registration, two presets that overwrite all five layout inputs, and conversions
 * between the rectangle's own space and canvas space. The presets do not touch the computed
 * rectangle or matrix, so the conversions keep answering for the previous layout until the canvas
 * runs the next one.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("pivot", &RectTransform::pivot);
}

void RectTransform::Stretch() {
  anchorMin = Vec2(0);
  anchorMax = Vec2(1);
  sizeDelta = Vec2(0);
  anchoredPosition = Vec2(0);
  pivot = Vec2(0.5f);
}

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position, Vec2 pivotAt) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  anchoredPosition = position;
  pivot = pivotAt;
}

void RectTransform::GetCanvasCorners(Vec2 out[4]) const {
  const Vec2 a = rect_.min, b = rect_.max();
  const Vec2 local[4] = {{a.x, a.y}, {a.x, b.y}, {b.x, b.y}, {b.x, a.y}};
  for (int i = 0; i < 4; ++i) out[i] = Vec2(localToCanvas_ * Vec4(local[i], 0, 1));
}

// The matrix is inverted afresh on each call, so converting many points repeats that work.
Vec2 RectTransform::CanvasToLocal(Vec2 p) const { return Vec2(glm::inverse(localToCanvas_) * Vec4(p, 0, 1)); }

}  // namespace engine
