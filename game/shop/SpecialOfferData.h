#pragma once
// One drone model offered for diamonds: its texts (stored ready for display), its picture, the
// model's index in the drone catalogue and the price.
#include <cstdint>
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/ui/Sprite.h"

namespace game {

struct SpecialOfferData {
  std::string offerName;  // tells the records apart; not shown
  std::string offerTitle;
  std::string BtnText;
  std::string BtnTextTakhfifX;  // the discount line under the buy text
  engine::AssetRef<engine::Sprite> droneSprite;
  int32_t droneIndex = 0;
  int32_t diamondPrice = 0;

  static void Reflect(engine::RecordBuilder<SpecialOfferData>& b) {
    b.Field("offerName", &SpecialOfferData::offerName)
        .Field("offerTitle", &SpecialOfferData::offerTitle)
        .Field("BtnText", &SpecialOfferData::BtnText)
        .Field("BtnTextTakhfifX", &SpecialOfferData::BtnTextTakhfifX)
        .Field("droneSprite", &SpecialOfferData::droneSprite)
        .Field("droneIndex", &SpecialOfferData::droneIndex)
        .Field("diamondPrice", &SpecialOfferData::diamondPrice);
  }
};

}  // namespace game
