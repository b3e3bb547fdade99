/*
 * Takes payment through TryPay, the one step here that spends coins or diamonds, and only then
 * hands out goods through GrantReward or, in AutoPay, runs the caller's callback. Balances and
 * goods go to the save manager while one-time flags go to the preferences, so a one-time bundle
 * writes to both stores. Short balances, failed saves and successes all end in ShowPaymentResult,
 * which also keeps the last message for the state dump. Awake claims the single instance before it
 * registers anything, and OnDestroy depends on that order.
 */
#include "game/shop/ShopManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/feedback/AudioManager.h"
#include "game/menus/MenuManager.h"
#include "game/progression/EnergyEvents.h"
#include "game/progression/EnergyManager.h"
#include "game/save/SaveEvents.h"
#include "game/save/SaveManager.h"
#include "game/shop/ShopItemUI.h"
#include "game/text/PersianTextEngine.h"

namespace game {

// The unnamed argument's value is ignored; its type alone picks this overload among those for
// other enums. The table is built on the first call and shared afterwards, so the returned
// reference stays valid.
const std::vector<std::pair<RewardType, const char*>>& EnumNamesOf(RewardType) {
  static const std::vector<std::pair<RewardType, const char*>> names = {
      {RewardType::Coins, "Coins"},       {RewardType::Diamonds, "Diamonds"},
      {RewardType::Nitro, "Nitro"},       {RewardType::Missiles, "Missiles"},
      {RewardType::Shield, "Shield"},     {RewardType::Energy, "Energy"},
      {RewardType::Energy3x, "Energy3x"}, {RewardType::PremiumMissiles, "PremiumMissiles"}};
  return names;
}

void ShopManager::Reflect(engine::TypeBuilder<ShopManager>& t) {
  t.Field("shopPanel", &ShopManager::shopPanel)
      .Field("shopScrollRect", &ShopManager::shopScrollRect)
      .Field("paymentResultPanel", &ShopManager::paymentResultPanel)
      .Field("paymentResultText", &ShopManager::paymentResultText)
      .Field("paymentResultCloseButton", &ShopManager::paymentResultCloseButton);
}

const char* ShopManager::RewardName(RewardType type) {
  // There is no default case; a number cast to RewardType that matches no enumerator falls through
  // to the empty string below.
  switch (type) {
    case RewardType::Coins:
      return "سکه";
    case RewardType::Diamonds:
      return "الماس";
    case RewardType::Nitro:
      return "نیترو";
    case RewardType::Missiles:
      return "موشک رزمی";
    case RewardType::Shield:
      return "سپر";
    case RewardType::Energy:
      return "انرژی";
    case RewardType::Energy3x:
      return "فول انرژی";
    case RewardType::PremiumMissiles:
      return "موشک ویژه";
  }
  return "";
}

void ShopManager::Awake() {
  // A copy that fails the claim leaves here with no listener, writer or subscription, and
  // stateWriterAdded_ stays false.
  if (!ClaimInstance(/*keepAcrossScenes=*/false)) return;
  if (paymentResultPanel) paymentResultPanel->SetActive(false);
  if (paymentResultCloseButton)
    paymentResultCloseButton->onClick.AddListener([this] { HidePaymentResult(); });
  engine().AddStateWriter("shop", [this](engine::JsonWriter& w) { WriteState(w); });
  stateWriterAdded_ = true;
  energyAsked_ = engine().events().Subscribe<EnergyPurchaseRequested>(
      [this](const EnergyPurchaseRequested&) { OpenShopAndScroll("Energy"); });
}

void ShopManager::Start() {
  if (shopPanel) shopPanel->SetActive(false);
  notSavedHeard_ = engine().events().Subscribe<ProgressNotSaved>(
      [this](const ProgressNotSaved&) { ShowProgressNotSaved(); });
  ShowProgressNotSaved();  // saves that failed before this scene came
}

void ShopManager::ShowProgressNotSaved() {
  SaveManager* save = SaveManager::Instance();
  if (save && save->TakeProgressNotSavedNotice()) ShowPaymentResult(kProgressNotSaved, false);
}

void ShopManager::OnDestroy() {
  energyAsked_.Reset();
  // The writer's callback captures this, so it has to go before the object does. The flag stops a
  // copy that never claimed the instance from removing the writer the live one registered under
  // the same name.
  if (stateWriterAdded_) engine().RemoveStateWriter("shop");
}

// ---- purchases ------------------------------------------------------------------------------

bool ShopManager::TryPay(int32_t price, bool payWithDiamonds) {
  SaveManager* save = SaveManager::Instance();
  // With no save manager, paid is false and the call takes the short-balance path. The two
  // purchase methods return before getting here in that case; AutoPay does not.
  const bool paid = save && (payWithDiamonds ? save->SpendDiamonds(price) : save->SpendCoins(price));
  if (paid) return true;
  PlayError();
  ShowPaymentResult(payWithDiamonds ? kNotEnoughDiamonds : kNotEnoughCoins, false);
  OpenShopAndScroll("");
  return false;
}

// Payment comes first, so a refused price grants nothing. For 500 coins at 20 diamonds, TryPay
// spends the 20 diamonds, GrantReward adds the 500 coins, then the green banner shows.
void ShopManager::ProcessPurchase(RewardType type, int32_t amount, int32_t price, bool payWithDiamonds) {
  if (!SaveManager::Instance()) return;
  if (!TryPay(price, payWithDiamonds)) return;
  GrantReward(type, amount);
  ShowPaymentResult(kPurchaseSuccess, true);
}

void ShopManager::ProcessBundlePurchase(const std::vector<RewardItem>& rewards, int32_t price,
                                        bool payWithDiamonds, const std::string& productId, bool isOneTime,
                                        ShopItemUI* uiRef) {
  if (!SaveManager::Instance()) return;
  // The list may belong to the item whose button is being handled; a copy keeps it steady.
  const std::vector<RewardItem> items = rewards;
  engine::Ref<ShopItemUI> ui = uiRef;
  if (!TryPay(price, payWithDiamonds)) return;
  // Each entry runs the whole of GrantReward, so a bundle of three asks for three saves and three
  // buy sounds.
  for (const RewardItem& r : items) GrantReward(r.rewardType, r.amount);
  if (isOneTime) {
    engine::Preferences& prefs = engine::Preferences::Of(engine());
    // The flag is written only after payment and grants, and before UpdateUI below, which disables
    // the button of an item already bought. A productId of "pack1" is stored under
    // "pack1_purchased".
    prefs.SetInt(OneTimeKey(productId), 1);
    prefs.Save();
  }
  ShowPaymentResult(kBundleSuccess, true);
  if (ui) ui->UpdateUI();
}

void ShopManager::GrantReward(RewardType type, int32_t amount) {
  SaveManager* save = SaveManager::Instance();
  // Stays null for kinds the switch settles itself. The four stored goods only pick their key
  // there and share the one addition after the switch.
  const char* inventoryKey = nullptr;
  switch (type) {
    case RewardType::Coins:
      if (save) save->AddCoins(amount);
      break;
    case RewardType::Diamonds:
      // Adds, saves every field and refreshes every diamond display.
      if (save) save->AddDiamonds(amount);
      break;
    case RewardType::Nitro:
      inventoryKey = kNitroKey;
      break;
    case RewardType::Missiles:
      inventoryKey = kMissilesKey;
      break;
    case RewardType::Shield:
      inventoryKey = kShieldsKey;
      break;
    case RewardType::PremiumMissiles:
      inventoryKey = kPremiumMissilesKey;
      break;
    case RewardType::Energy:
    // Both energy kinds take the same path; the amount alone decides how much is added.
    case RewardType::Energy3x:
      GrantEnergy(amount);
      break;
  }
  // Adds to what is stored, with a missing entry counting as 0: 3 missiles in the save and 5
  // granted give 8, none and 5 give 5.
  if (inventoryKey && save)
    save->SetInt(kInventorySection, inventoryKey, save->GetInt(kInventorySection, inventoryKey, 0) + amount);
  if (save) save->SaveDb();
  PlayBuySuccess();
}

bool ShopManager::AutoPay(int32_t price, bool isDiamond, const std::function<void()>& onPurchaseSuccess) {
  if (!TryPay(price, isDiamond)) return false;
  if (onPurchaseSuccess) onPurchaseSuccess();
  // Saving after the callback puts whatever the callback changed in the save into this write too.
  // The success sound and banner are left to the caller, since this method shows neither.
  if (SaveManager* save = SaveManager::Instance()) save->SaveDb();
  return true;
}

// ---- the list and the banner ------------------------------------------------------------------

void ShopManager::OpenShopAndScroll(std::string_view /*section*/) {
  if (MenuManager* menu = MenuManager::Instance()) menu->OpenPanel(MenuManager::kShopPanel);
  // Set directly as well, so the panel still opens in a scene without a menu manager.
  if (shopPanel) shopPanel->SetActive(true);
  if (gameObject().activeInHierarchy()) {
    // Stopping the earlier routine keeps a single scroll pending when the shop is opened twice in
    // a row.
    StopRoutine(scroll_);
    scroll_ = StartRoutine(ScrollToTopAfterLayout());
  }
}

engine::Routine ShopManager::ScrollToTopAfterLayout() {
  // The list lays itself out during the frame; its top is known only at the end of it.
  co_await engine::EndOfFrame();
  if (shopScrollRect) {
    // Movement left over from a drag would otherwise carry the list away from the top again.
    // Position 1 is the top, 0 the bottom.
    shopScrollRect->StopMovement();
    shopScrollRect->SetVerticalNormalizedPosition(1);
  }
}

void ShopManager::ShowPaymentResult(std::string_view msg, bool isSuccess) {
  // Recorded before the panel and text checks, so lastMessage() and lastSuccess() are right even
  // when neither is assigned.
  lastMessage_ = msg;
  lastSuccess_ = isSuccess;
  if (!paymentResultPanel) return;
  paymentResultPanel->SetActive(true);
  if (!paymentResultText) return;
  paymentResultText->SetText(PersianTextEngine::Fix(msg));
  paymentResultText->color = isSuccess ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1);
}

void ShopManager::HidePaymentResult() {
  if (paymentResultPanel) paymentResultPanel->SetActive(false);
}

bool ShopManager::bannerShown() const {
  // Asks about the whole hierarchy: a banner left active under a hidden parent counts as not
  // shown.
  return paymentResultPanel && paymentResultPanel->activeInHierarchy();
}

// ---- sounds and state -----------------------------------------------------------------------

void ShopManager::GrantEnergy(int32_t amount) {
  if (EnergyManager* energy = EnergyManager::Instance()) energy->AddEnergy(amount, /*canExceedMax=*/true);
}

void ShopManager::PlayBuySuccess() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(audio->buySuccessSound);
}

void ShopManager::PlayError() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(audio->errorSound);
}

void ShopManager::WriteState(engine::JsonWriter& w) const {
  w.BeginObject();
  // Hiding the banner does not clear lastMessage_ or lastSuccess_, so both are written only while
  // it shows. After a successful purchase is dismissed, the dump has text null and success false,
  // not the old message.
  const bool shown = bannerShown();
  w.Field("bannerShown", shown);
  if (shown)
    w.Field("text", lastMessage_);
  else
    w.Key("text").Null();
  w.Field("success", shown && lastSuccess_);
  w.Field("open", shopPanel && shopPanel->activeInHierarchy());
  w.EndObject();
}

}  // namespace game
