#pragma once
// One item of the shop list: what it gives (one reward, or a bundle of them), what it costs, and
// its buy button. A one-time bundle's button stays disabled once its flag is stored.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "game/shop/RewardItem.h"

namespace engine {
class Button;
}

namespace game {

class ShopItemUI : public engine::Component {
 public:
  std::string productId;
  bool isBundle = false;
  std::vector<RewardItem> bundleRewards;
  RewardType rewardType = RewardType::Coins;
  int32_t receiveAmount = 10;
  int32_t price = 100;
  bool payWithDiamonds = false;
  bool isOneTimeOnly = false;
  engine::Ref<engine::Button> buyButton;

  static void Reflect(engine::TypeBuilder<ShopItemUI>& t);

  void Start() override;

  // Disables the button of a one-time item already bought; never enables it.
  void UpdateUI();
  void OnBuyClicked();
  // Display name of rewardType, logical order.
  std::string GetRewardName() const;
  // Whether this item's one-time flag is stored.
  bool IsPurchasedOnce() const;
};

}  // namespace game
