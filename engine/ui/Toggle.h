#pragma once
// An on/off control: a click flips isOn, shows or hides its check graphic and raises
// onValueChanged. Writing isOn directly only updates the look (no event), which is how a panel
// sets its toggles from saved settings before it listens to them.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn = true;
  Ref<Graphic> graphic;  // the check mark
  UiEvent<bool> onValueChanged;

  static void Reflect(TypeBuilder<Toggle>& t);

  // Sets the value, raising onValueChanged when it changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnCanvasUpdate(float dt) override;

 private:
  void ShowState();
};

}  // namespace engine
