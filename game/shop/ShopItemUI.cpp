/*
 * Connects one shop entry's data to ShopManager: a click forwards the entry's price and contents,
 * as a bundle or as a single reward. Payment, granting and the one-time flag are handled there;
 * this side only reads the flag to disable its button.
 */
#include "game/shop/ShopItemUI.h"

#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "game/shop/ShopManager.h"

namespace game {

void ShopItemUI::Reflect(engine::TypeBuilder<ShopItemUI>& t) {
  t.Field("productId", &ShopItemUI::productId)
      .Field("isBundle", &ShopItemUI::isBundle)
      .Field("bundleRewards", &ShopItemUI::bundleRewards)
      .Field("rewardType", &ShopItemUI::rewardType)
      .Field("receiveAmount", &ShopItemUI::receiveAmount)
      .Field("price", &ShopItemUI::price)
      .Field("payWithDiamonds", &ShopItemUI::payWithDiamonds)
      .Field("isOneTimeOnly", &ShopItemUI::isOneTimeOnly)
      .Field("buyButton", &ShopItemUI::buyButton);
}

void ShopItemUI::Start() {
  UpdateUI();
  if (buyButton) buyButton->onClick.AddListener([this] { OnBuyClicked(); });
}

bool ShopItemUI::IsPurchasedOnce() const {
  // A missing key reads as 0, so an item without a stored flag counts as not bought.
  return engine::Preferences::Of(engine()).GetInt(ShopManager::OneTimeKey(productId), 0) == 1;
}

void ShopItemUI::UpdateUI() {
  if (isOneTimeOnly && buyButton && IsPurchasedOnce()) buyButton->interactable = false;
}

void ShopItemUI::OnBuyClicked() {
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return;
  if (isBundle)
    shop->ProcessBundlePurchase(bundleRewards, price, payWithDiamonds, productId, isOneTimeOnly, this);
  else
    shop->ProcessPurchase(rewardType, receiveAmount, price, payWithDiamonds);
}

std::string ShopItemUI::GetRewardName() const { return ShopManager::RewardName(rewardType); }

}  // namespace game
