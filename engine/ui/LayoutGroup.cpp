/*
 * Lays out a group's direct children by walking the canvas's flat node array, where a node's `end`
 * is the index just past its subtree. A first pass adds up the sizes along the main axis, the
 * group may then resize itself to that total, and a second pass writes the children's anchors,
 * sizes and positions. Fields that already hold the wanted value are not written again.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const std::vector<std::pair<LayoutAxis, const char*>>& EnumNamesOf(LayoutAxis) {
  static const std::vector<std::pair<LayoutAxis, const char*>> names = {
      {LayoutAxis::Horizontal, "Horizontal"}, {LayoutAxis::Vertical, "Vertical"}};
  return names;
}

namespace {
template <class T>
void SetIfDifferent(T& field, const T& value) {
  if (field != value) field = value;
}
}  // namespace

bool LayoutGroup::Arrange(Canvas& canvas, int index) {
  std::vector<UiNode>& nodes = canvas.nodes_;
  UiNode& self = nodes[static_cast<size_t>(index)];
  const int main = axis == LayoutAxis::Horizontal ? 0 : 1;
  const int cross = 1 - main;
  const float padStart = main == 0 ? padding.x : padding.z;  // left, or top
  const float padEnd = main == 0 ? padding.y : padding.w;
  const float padCrossStart = main == 0 ? padding.z : padding.x;  // top, or left
  const float padCrossEnd = main == 0 ? padding.w : padding.y;

  float total = padStart + padEnd;
  int count = 0;
  // Jumping to a node's `end` steps over its descendants, so grandchildren are neither measured
  // nor placed.
  for (int j = index + 1; j < self.end; j = nodes[static_cast<size_t>(j)].end) {
    RectTransform* r = nodes[static_cast<size_t>(j)].rect;
    if (!r) continue;
    // Spacing goes between children, not around them: heights 100 and 50 with spacing 10 and
    // padding 5 + 5 give 170.
    total += r->sizeDelta[main] + (count > 0 ? spacing : 0);
    ++count;
  }

  bool resized = false;
  Vec2 own = self.rectSize;
  if (fitContentSize && self.rect) {
    // A size is the anchors' span plus sizeDelta, so the span has to come off again. With a size
    // of 300 and a sizeDelta of 100 the span is 200, and a total of 500 needs a sizeDelta of 300.
    const float span = own[main] - self.rect->sizeDelta[main];  // what the anchors give
    if (std::abs(own[main] - total) > 1e-4f) {
      self.rect->sizeDelta[main] = total - span;
      resized = true;
    }
    // The alignment below must use the fitted size now, before the canvas has recomputed the
    // rectangle.
    own[main] = total;
  }

  // The anchors count row by row, three to a row: value 5 gives column 2 and row 1, the right end
  // and the middle.
  const int a = static_cast<int>(childAlignment);
  const int column = a % 3, row = a / 3;
  const float alignMain = main == 0 ? column * 0.5f : row * 0.5f;  // 0 start, 0.5 centre, 1 end
  const float alignCross = main == 0 ? row * 0.5f : column * 0.5f;
  float pos = padStart + (own[main] - total) * alignMain;
  const float innerCross = own[cross] - padCrossStart - padCrossEnd;
  const bool stretchCross = main == 0 ? controlChildHeight : controlChildWidth;

  auto place = [&](RectTransform& r) {
    Vec2 size = r.sizeDelta;
    if (stretchCross) size[cross] = innerCross;
    const float crossPos = padCrossStart + (innerCross - size[cross]) * alignCross;
    // Distances from the group's top-left corner to the child's top-left corner.
    const Vec2 fromTopLeft = main == 0 ? Vec2(pos, crossPos) : Vec2(crossPos, pos);
    SetIfDifferent(r.anchorMin, Vec2(0, 1));
    SetIfDifferent(r.anchorMax, Vec2(0, 1));
    SetIfDifferent(r.sizeDelta, size);
    // The anchor is the group's top-left corner and y points up, hence the minus sign. A 100 x 40
    // child with a centred pivot, 10 right and 20 down, gets (10 + 50, -(20 + 20)) = (60, -40).
    SetIfDifferent(r.anchoredPosition,
                   Vec2(fromTopLeft.x + r.pivot.x * size.x, -(fromTopLeft.y + (1 - r.pivot.y) * size.y)));
    pos += size[main] + spacing;
  };
  std::vector<RectTransform*>& order = scratch_;
  order.clear();
  for (int j = index + 1; j < self.end; j = nodes[static_cast<size_t>(j)].end)
    if (RectTransform* r = nodes[static_cast<size_t>(j)].rect) order.push_back(r);
  if (reverseArrangement)
    for (auto it = order.rbegin(); it != order.rend(); ++it) place(**it);
  else
    for (RectTransform* r : order) place(*r);
  return resized;
}

}  // namespace engine
