#pragma once
// Places its direct children one after the other along an axis (a row of tabs, a list of levels),
// from their own sizes, with padding, spacing and alignment; it can stretch them across the other
// axis and grow its own size along the axis to hold them all (the content of a scroll view).
// Children that carry no RectTransform are left alone.
#include "engine/assets/Reflection.h"
#include "engine/math/Math.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

enum class LayoutAxis { Horizontal, Vertical };
const std::vector<std::pair<LayoutAxis, const char*>>& EnumNamesOf(LayoutAxis);

class LayoutGroup : public UiBehaviour {
 public:
  LayoutAxis axis = LayoutAxis::Vertical;
  Vec4 padding{0};  // left, right, top, bottom
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool controlChildWidth = false;   // children take the group's inner width (vertical groups)
  bool controlChildHeight = false;  // children take the group's inner height (horizontal groups)
  bool reverseArrangement = false;
  bool fitContentSize = false;

  template <class T>
  static void ReflectInto(TypeBuilder<T>& t) {
    t.Field("axis", &LayoutGroup::axis)
        .Field("padding", &LayoutGroup::padding)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("controlChildWidth", &LayoutGroup::controlChildWidth)
        .Field("controlChildHeight", &LayoutGroup::controlChildHeight)
        .Field("reverseArrangement", &LayoutGroup::reverseArrangement)
        .Field("fitContentSize", &LayoutGroup::fitContentSize);
  }
  static void Reflect(TypeBuilder<LayoutGroup>& t) { ReflectInto(t); }

  // Called by the canvas when it reaches this node: writes the children's rectangles. True when
  // the group changed its own size (the canvas then recomputes it).
  bool Arrange(Canvas& canvas, int node);

 private:
  std::vector<RectTransform*> scratch_;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() { axis = LayoutAxis::Horizontal; }
  static void Reflect(TypeBuilder<HorizontalLayoutGroup>& t) { LayoutGroup::ReflectInto(t); }
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() { axis = LayoutAxis::Vertical; }
  static void Reflect(TypeBuilder<VerticalLayoutGroup>& t) { LayoutGroup::ReflectInto(t); }
};

}  // namespace engine
