#pragma once
// A price as the garage, its upgrade panel and the part customisation show it: the currency's word
// (shaped), a space, the amount in Persian digits, yellow for coins and cyan for diamonds.
#include <cstdint>
#include <string>

#include "engine/math/Color.h"

namespace engine {
class Text;
}

namespace game {

class PriceLabel {
 public:
  static inline const engine::Color kCoinColor{1, 0.92156863f, 0.015686275f, 1};
  static inline const engine::Color kDiamondColor{0, 1, 1, 1};
  static inline const engine::Color kMaxColor{0, 1, 0, 1};
  // Logical order: "سکه" (coins), "الماس" (diamonds).
  static constexpr const char* kCoinsWord = "سکه";
  static constexpr const char* kDiamondsWord = "الماس";

  static std::string Text(int32_t price, bool isDiamond);
  // Puts the price and its colour on the label (nothing when it is missing).
  static void Show(engine::Text* label, int32_t price, bool isDiamond);
};

}  // namespace game
