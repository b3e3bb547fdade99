/*
 * Runs the free-diamond button as a small state machine over two flags, one for the cooldown and
 * one for a temporary message on the label. Enabling the component reads the stored unlock time
 * and sets the button accordingly; Update then redraws the countdown until the time has passed. A
 * click goes through the network check and the flags to AdManager, whose callbacks come back as
 * OnAdSuccess or OnAdFailed. Success grants the diamond, stores a new unlock time and starts the
 * cooldown. Messages hold the label until their routine ends, after which the countdown or the
 * available word takes over.
 */
#include "game/shop/ShopDiamondAdButton.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Network.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/feedback/AudioManager.h"
#include "game/save/SaveManager.h"
#include "game/shop/AdManager.h"
#include "game/shop/ClockText.h"
#include "game/text/PersianTextEngine.h"

namespace game {

void ShopDiamondAdButton::Reflect(engine::TypeBuilder<ShopDiamondAdButton>& t) {
  t.Field("adButton", &ShopDiamondAdButton::adButton)
      .Field("buttonText", &ShopDiamondAdButton::buttonText)
      .Field("rewardSuccessPanel", &ShopDiamondAdButton::rewardSuccessPanel)
      .Field("rewardSuccessCloseButton", &ShopDiamondAdButton::rewardSuccessCloseButton)
      .Field("cooldownMinutes", &ShopDiamondAdButton::cooldownMinutes)
      .Field("nextAdTimeKey", &ShopDiamondAdButton::nextAdTimeKey);
}

std::optional<engine::DateTime> ShopDiamondAdButton::StoredUnlockTime(const engine::Preferences& prefs,
                                                                      std::string_view key) {
  if (!prefs.HasKey(key)) return std::nullopt;
  const std::string text = prefs.GetString(key);
  int64_t ticks = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  // The whole text must be a number: "123abc" parses up to the "a" and is rejected because end
  // stops short, and an empty string fails with an error code.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return engine::DateTime::FromTicks(ticks);
}

std::string ShopDiamondAdButton::CountdownText(engine::TimeSpan left) {
  return SaveManager::ToPersianNumber(ClockText(left));
}

engine::DateTime ShopDiamondAdButton::Now() const { return engine::Clock::Of(engine()).Now(); }

void ShopDiamondAdButton::Awake() {
  if (adButton) adButton->onClick.AddListener([this] { OnWatchAdClicked(); });
  if (rewardSuccessCloseButton)
    rewardSuccessCloseButton->onClick.AddListener([this] {
      if (rewardSuccessPanel) rewardSuccessPanel->SetActive(false);
    });
}

void ShopDiamondAdButton::OnEnable() {
  // A message scheduled before the shop was last hidden ended with it.
  isShowingMessage = false;
  LoadNextAdTime();
  // Needs the time loaded just before; it decides from nextAllowedTime alone.
  CheckCooldown();
}

void ShopDiamondAdButton::Update() {
  // While a message shows, the countdown stays off the label; otherwise the next frame would
  // overwrite the message.
  if (isCooldownActive && !isShowingMessage) UpdateTimerUI();
}

void ShopDiamondAdButton::LoadNextAdTime() {
  // A damaged value counts as absent: the button is free rather than locked for ever.
  nextAllowedTime = StoredUnlockTime(engine::Preferences::Of(engine()), nextAdTimeKey)
                        .value_or(engine::DateTime::MinValue());
}

void ShopDiamondAdButton::CheckCooldown() {
  // The exact unlock moment already counts as free, matching the "zero or less" test in
  // UpdateTimerUI. An absent time is the minimum value, so it passes here too.
  if (Now() >= nextAllowedTime) {
    isCooldownActive = false;
    SetInteractable(true);
    // A running message keeps the label; ResetMessageState writes the available word when it ends.
    if (!isShowingMessage) SetLabel(PersianTextEngine::Fix(kAvailableText));
  } else {
    isCooldownActive = true;
    SetInteractable(false);
  }
}

void ShopDiamondAdButton::UpdateTimerUI() {
  const engine::TimeSpan left = nextAllowedTime - Now();
  if (left <= engine::TimeSpan()) {
    // The countdown has run out: CheckCooldown clears the flag, which also stops these per-frame
    // calls.
    CheckCooldown();
    return;
  }
  SetLabel(CountdownText(left));
}

void ShopDiamondAdButton::OnWatchAdClicked() {
  if (!engine::Network::Of(engine()).IsReachable()) {
    ShowMessage(kNoNetworkText, kNoNetworkSeconds);
    return;
  }
  // Clicks during a message are dropped even though the button may be interactable, as it is while
  // the downloading text shows.
  if (isCooldownActive || isShowingMessage) return;
  SetInteractable(false);
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  SetLabel(PersianTextEngine::Fix(kProcessingText));
  // AdManager outlives scene changes while this button may not, so the callbacks hold a Ref and
  // test it instead of using a raw this.
  engine::Ref<ShopDiamondAdButton> self = this;
  const bool showing = ads->ShowRewardedAd(
      [self] {
        if (self) self->OnAdSuccess();
      },
      [self] {
        if (self) self->OnAdFailed();
      });
  if (showing) return;
  ShowMessage(kDownloadingText, kMessageSeconds);
  // No video was shown and no callback will come, so the button is released here for another try.
  isCooldownActive = false;
  SetInteractable(true);
}

void ShopDiamondAdButton::OnAdSuccess() {
  if (SaveManager* save = SaveManager::Instance()) {
    save->AddDiamonds(1);  // adds, saves every field and refreshes the diamond displays
    save->SaveDb();
  }
  // With the default 60 minutes, a video finished at 10:00 unlocks the button at 11:00. The time
  // is written and saved at once so that a restart finds it.
  nextAllowedTime = Now().AddMinutes(cooldownMinutes);
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  prefs.SetString(nextAdTimeKey, std::to_string(nextAllowedTime.ticks()));
  prefs.Save();
  isCooldownActive = true;
  SetInteractable(false);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(audio->buySuccessSound);
  if (rewardSuccessPanel) rewardSuccessPanel->SetActive(true);
  // The cooldown is already active, so when this message ends ResetMessageState leaves the label
  // alone and the next Update draws the countdown.
  ShowMessage(kReceivedText, kMessageSeconds);
}

void ShopDiamondAdButton::OnAdFailed() {
  isCooldownActive = false;
  SetInteractable(true);
  // Comes after the cooldown flag is cleared, because the available word is restored only outside
  // a cooldown.
  ResetMessageState();
}

void ShopDiamondAdButton::ResetMessageState() {
  isShowingMessage = false;
  if (!isCooldownActive) SetLabel(PersianTextEngine::Fix(kAvailableText));
}

void ShopDiamondAdButton::ShowMessage(const char* text, float seconds) {
  SetLabel(PersianTextEngine::Fix(text));
  isShowingMessage = true;
  // Ends the previous message's timer, which would otherwise cut the new message short.
  StopRoutine(resetMessage_);
  // No timer starts on a hidden button; the message flag then stays set until OnEnable clears it.
  if (isActiveAndEnabled()) resetMessage_ = StartRoutine(ResetMessageAfter(seconds));
}

engine::Routine ShopDiamondAdButton::ResetMessageAfter(float seconds) {
  co_await engine::Seconds(seconds);
  ResetMessageState();
}

void ShopDiamondAdButton::SetLabel(const std::string& text) {
  if (buttonText) buttonText->SetText(text);
}

void ShopDiamondAdButton::SetInteractable(bool on) {
  if (adButton) adButton->interactable = on;
}

}  // namespace game
