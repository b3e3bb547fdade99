#pragma once
// A control that raises onClick when pressed and released over it, while interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;

  static void Reflect(TypeBuilder<Button>& t) { ReflectSelectable(t); }

  // Clicks the button from code, as a tap would (nothing happens while not interactable).
  void Press();

  void OnPointerClick(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
};

}  // namespace engine
