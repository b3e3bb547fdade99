#pragma once
// Gives a button that is locked (not interactable, so its own click never fires) an action of
// its own on a tap: the guided first mission uses it to answer taps on the controls it locks.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class LockedButtonHelper : public engine::Component, public engine::IPointerClickHandler {
 public:
  std::function<void()> onClick;

  void OnPointerClick(engine::PointerEventData&) override {
    if (onClick) onClick();
  }
};

}  // namespace game
