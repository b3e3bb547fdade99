#include "game/garage/PriceLabel.h"

#include "engine/ui/Text.h"
#include "game/save/SaveManager.h"
#include "game/text/PersianTextEngine.h"

namespace game {

std::string PriceLabel::Text(int32_t price, bool isDiamond) {
  // The number joins the shaped word from outside, so its digits keep their order.
  return PersianTextEngine::Fix(isDiamond ? kDiamondsWord : kCoinsWord) + " " +
         SaveManager::ToPersianNumber(std::to_string(price));
}

void PriceLabel::Show(engine::Text* label, int32_t price, bool isDiamond) {
  if (!label) return;
  label->SetText(Text(price, isDiamond));
  label->color = isDiamond ? kDiamondColor : kCoinColor;
}

}  // namespace game
