/*
 * Turns a pointer position or a caller's number into a value within range and shows it by moving
 * the anchors of the fill and handle. Both pointer handlers go through SetFromPointer,
 * SetNormalizedValue and SetValue, and SetValue alone raises onValueChanged. ShowValue also runs
 * on each canvas update, which is how a direct write to value reaches the screen without an event.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/UiSystem.h"

namespace engine {

const std::vector<std::pair<SliderDirection, const char*>>& EnumNamesOf(SliderDirection) {
  static const std::vector<std::pair<SliderDirection, const char*>> names = {
      {SliderDirection::LeftToRight, "LeftToRight"},
      {SliderDirection::RightToLeft, "RightToLeft"},
      {SliderDirection::BottomToTop, "BottomToTop"},
      {SliderDirection::TopToBottom, "TopToBottom"}};
  return names;
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
  ReflectSelectable(t);
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("direction", &Slider::direction)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect);
}

// The bounds are sorted first, so minValue may be above maxValue. NaN and both infinities become
// the lower bound. Rounding comes after the clamp.
float Slider::Clamped(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  v = Clamped(v);
  // Compared after clamping, so dragging on past an end raises no further events. The look is
  // still refreshed.
  if (v == value) {
    ShowValue();
    return;
  }
  // Stored and shown before the listeners run, so they already see the new state.
  value = v;
  ShowValue();
  onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clamped(v);
  ShowValue();
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero below; the slider then shows as empty.
  if (std::abs(maxValue - minValue) < 1e-9f) return 0;
  // Works for reversed bounds too: from 10 to 0, a value of 4 gives (4 - 10) / (0 - 10) = 0.6.
  return Clamp01((Clamped(value) - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * Clamp01(n)); }

void Slider::ShowValue() {
  const float n = normalizedValue();
  const int axisIndex =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  if (RectTransform* fill = fillRect.get()) {
    // Anchors are fractions of the parent. With n = 0.25 the fill covers 0 to 0.25 along the axis,
    // or 0.75 to 1 when reversed, and the whole of the other axis.
    Vec2 lo(0), hi(1);
    if (reverse)
      lo[axisIndex] = 1 - n;
    else
      hi[axisIndex] = n;
    if (fill->anchorMin != lo) fill->anchorMin = lo;
    if (fill->anchorMax != hi) fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 lo(0), hi(1);
    // Both anchors meet at the value's point on the axis, so the handle moves without stretching
    // along it.
    lo[axisIndex] = hi[axisIndex] = reverse ? 1 - n : n;
    if (handle->anchorMin != lo) handle->anchorMin = lo;
    if (handle->anchorMax != hi) handle->anchorMax = hi;
  }
}

void Slider::OnCanvasUpdate(float dt) {
  Selectable::OnCanvasUpdate(dt);
  ShowValue();
}

void Slider::SetFromPointer(Vec2 screen) {
  // The area the fill (or handle) moves in: its parent's rectangle, else the slider's own.
  RectTransform* area = nullptr;
  if (RectTransform* f = fillRect.get(); f && f->transform().parent())
    area = f->transform().parent()->gameObject().GetComponent<RectTransform>();
  if (!area)
    if (RectTransform* h = handleRect.get(); h && h->transform().parent())
      area = h->transform().parent()->gameObject().GetComponent<RectTransform>();
  if (!area) area = rectTransform();
  UiSystem* system = ui();
  Vec2 local;
  if (!area || !system || !system->ScreenToLocal(*area, screen, local)) return;
  const Rect r = area->rect();
  const int axisIndex =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  if (r.size[axisIndex] <= 0) return;
  // With r.min at -100 and a size of 200, a local position of 50 gives 0.75, or 0.25 in a reversed
  // direction. Results outside 0 to 1 are clamped by SetNormalizedValue.
  float n = (local[axisIndex] - r.min[axisIndex]) / r.size[axisIndex];
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
