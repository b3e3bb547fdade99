#pragma once
// A value between minValue and maxValue shown by a fill rectangle (and an optional handle) that
// spans that fraction of the fill area (the fill's parent). Pressing or dragging on the slider
// sets the value from the finger's position. Writing value directly updates the look only; SetValue
// raises onValueChanged.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
const std::vector<std::pair<SliderDirection, const char*>>& EnumNamesOf(SliderDirection);

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Slider() { transition = SelectableTransition::None; }

  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  static void Reflect(TypeBuilder<Slider>& t);

  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData&) override {}

 protected:
  void OnCanvasUpdate(float dt) override;

 private:
  float Clamped(float v) const;
  void ShowValue();
  void SetFromPointer(Vec2 screen);
};

}  // namespace engine
