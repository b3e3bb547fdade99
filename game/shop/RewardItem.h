#pragma once
// What the shop can hand out, and one entry of a bundle: a kind of good and how much of it.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/assets/Reflection.h"

namespace game {

enum class RewardType : int32_t {
  Coins = 0,
  Diamonds = 1,
  Nitro = 2,  // seconds of nitro
  Missiles = 3,
  Shield = 4,
  Energy = 5,
  Energy3x = 6,
  PremiumMissiles = 7,
};
const std::vector<std::pair<RewardType, const char*>>& EnumNamesOf(RewardType);

struct RewardItem {
  RewardType rewardType = RewardType::Coins;
  int32_t amount = 0;

  static void Reflect(engine::RecordBuilder<RewardItem>& b) {
    b.Field("rewardType", &RewardItem::rewardType).Field("amount", &RewardItem::amount);
  }
};

}  // namespace game
