/*
 * Shows isOn as the alpha of the graphic's tint, refreshed by both setters and again on each
 * canvas update.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
  ReflectSelectable(t);
  t.Field("isOn", &Toggle::isOn).Field("graphic", &Toggle::graphic);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  // The look is updated before listeners run, so they find it matching isOn.
  ShowState();
  onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowState();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::ShowState() {
  if (Graphic* g = graphic.get()) g->SetTint(Color(1, 1, 1, isOn ? 1.0f : 0.0f));
}

void Toggle::OnCanvasUpdate(float dt) {
  Selectable::OnCanvasUpdate(dt);
  ShowState();
}

}  // namespace engine
