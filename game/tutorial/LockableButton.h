#pragma once
// One main-menu button that the guided first mission locks, with its two pictures.
#include "engine/assets/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace game {

struct LockableButton {
  engine::Ref<engine::Button> button;
  engine::AssetRef<engine::Sprite> normalSprite;
  engine::AssetRef<engine::Sprite> lockedSprite;

  static void Reflect(engine::RecordBuilder<LockableButton>& b) {
    b.Field("button", &LockableButton::button)
        .Field("normalSprite", &LockableButton::normalSprite)
        .Field("lockedSprite", &LockableButton::lockedSprite);
  }
};

}  // namespace game
