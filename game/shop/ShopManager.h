#pragma once
// The shop's controller in the menu scene: buys an item or a bundle for coins or diamonds, grants
// every kind of reward (the one place where a reward becomes a change of the saved state), charges
// prices for the rest of the game (AutoPay: a drone, an upgrade, an offer), opens the shop at the
// top of its list from elsewhere, and shows the result banner.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/EventChannel.h"
#include "engine/core/SingleInstance.h"
#include "game/shop/RewardItem.h"

namespace engine {
class Button;
class JsonWriter;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class ShopItemUI;

class ShopManager : public engine::Component, public engine::SingleInstance<ShopManager> {
 public:
  using RewardType = game::RewardType;

  // Banner messages, logical order (the banner shapes them).
  static constexpr const char* kPurchaseSuccess = "خرید با موفقیت انجام شد";
  static constexpr const char* kBundleSuccess = "پک با موفقیت خریداری شد!";
  static constexpr const char* kNotEnoughDiamonds = "الماس کافی نیست";
  static constexpr const char* kNotEnoughCoins = "سکه کافی نیست";
  // "Saving progress is not possible": saves are failing (a full disk).
  static constexpr const char* kProgressNotSaved = "ذخیره پیشرفت ممکن نیست";
  // Where the four stored goods live in the save file.
  static constexpr const char* kInventorySection = "Inventory";
  static constexpr const char* kNitroKey = "TotalNitroSeconds";
  static constexpr const char* kMissilesKey = "NormalMissileAmmo";
  static constexpr const char* kShieldsKey = "OwnedShieldsCount";
  static constexpr const char* kPremiumMissilesKey = "PremiumMissileAmmo";

  // The shop's panel (menu panel 0): hidden before the first frame, shown when the shop opens.
  engine::Ref<engine::GameObject> shopPanel;
  engine::Ref<engine::ScrollRect> shopScrollRect;
  engine::Ref<engine::GameObject> paymentResultPanel;
  engine::Ref<engine::Text> paymentResultText;
  // The banner's close button; optional.
  engine::Ref<engine::Button> paymentResultCloseButton;

  static void Reflect(engine::TypeBuilder<ShopManager>& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ProcessPurchase(RewardType type, int32_t amount, int32_t price, bool payWithDiamonds);
  // uiRef may be null; a one-time bundle's button turns disabled through it at once.
  void ProcessBundlePurchase(const std::vector<RewardItem>& rewards, int32_t price, bool payWithDiamonds,
                             const std::string& productId, bool isOneTime, ShopItemUI* uiRef);
  void GrantReward(RewardType type, int32_t amount);
  // Charges a price for another part of the game. On a short balance: the error sound, the red
  // banner and the shop opened; onPurchaseSuccess (may be empty) runs only when it was paid.
  // True when it was paid.
  bool AutoPay(int32_t price, bool isDiamond, const std::function<void()>& onPurchaseSuccess);
  // Opens the shop at the top of its list, whatever section the caller names.
  void OpenShopAndScroll(std::string_view section);
  // msg in logical order; shaped here.
  void ShowPaymentResult(std::string_view msg, bool isSuccess);
  void HidePaymentResult();

  // The preference key of a one-time bundle's flag.
  static std::string OneTimeKey(std::string_view productId) { return std::string(productId) + "_purchased"; }
  // The display name of a reward kind, logical order; empty for a value outside the table.
  static const char* RewardName(RewardType type);

  // The last banner message (logical order) and whether it was a success, for the state dump.
  bool bannerShown() const;
  const std::string& lastMessage() const { return lastMessage_; }
  bool lastSuccess() const { return lastSuccess_; }

 private:
  engine::Subscription energyAsked_;
  // Pays with diamonds or coins; on a short balance reacts as every purchase does and says false.
  bool TryPay(int32_t price, bool payWithDiamonds);
  // Through the energy manager, above its maximum; nothing while there is none.
  void GrantEnergy(int32_t amount);
  void PlayBuySuccess();
  void PlayError();
  engine::Routine ScrollToTopAfterLayout();
  void WriteState(engine::JsonWriter& w) const;

  // The save's notice that progress cannot be saved, shown on the banner once.
  void ShowProgressNotSaved();

  engine::Subscription notSavedHeard_;
  std::string lastMessage_;
  bool lastSuccess_ = false;
  bool stateWriterAdded_ = false;
  engine::RoutineHandle scroll_;
};

}  // namespace game
