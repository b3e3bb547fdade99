#pragma once
// One full-screen panel of the main menu: its rectangle, and where it goes while the menu hides
// for a launch.
#include "engine/assets/Reflection.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace game {

struct MenuPanel {
  engine::Ref<engine::RectTransform> panelRect;
  engine::Vec2 hiddenPosition{0, 0};

  static void Reflect(engine::RecordBuilder<MenuPanel>& b) {
    b.Field("panelRect", &MenuPanel::panelRect).Field("hiddenPosition", &MenuPanel::hiddenPosition);
  }
};

}  // namespace game
