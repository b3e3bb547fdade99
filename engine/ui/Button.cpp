/*
 * Passes pointer events to Selectable and raises the button's own events around them, with clicks
 * going through Press.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
  if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
  // Read before the base class handles the release, which may change it.
  const bool wasPressed = isPressed();
  Selectable::OnPointerUp(e);
  if (wasPressed) onPointerUp.Invoke();
}

}  // namespace engine
