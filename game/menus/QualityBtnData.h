#pragma once
// One quality level's button on the settings panel and its two looks.
#include "engine/assets/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace game {

struct QualityBtnData {
  engine::Ref<engine::Button> btn;
  engine::AssetRef<engine::Sprite> normalSprite;    // not the chosen level
  engine::AssetRef<engine::Sprite> selectedSprite;  // the chosen level

  static void Reflect(engine::RecordBuilder<QualityBtnData>& b) {
    b.Field("btn", &QualityBtnData::btn)
        .Field("normalSprite", &QualityBtnData::normalSprite)
        .Field("selectedSprite", &QualityBtnData::selectedSprite);
  }
};

}  // namespace game
