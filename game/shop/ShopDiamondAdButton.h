#pragma once
// The shop's free-diamond button: one diamond for a rewarded video watched to the end, then locked
// for an hour. The unlock time is stored as a tick count of the local wall clock, so the lock
// survives restarts and a clock moved past it unlocks at once. The label carries the word, a
// status message for a moment, or the countdown in Persian digits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/platform/DateTime.h"

namespace engine {
class Button;
class Preferences;
class Text;
}  // namespace engine

namespace game {

class ShopDiamondAdButton : public engine::Component {
 public:
  static constexpr const char* kDefaultNextAdTimeKey = "NextFreeDiamondAdTime";
  // Logical order, shaped when shown.
  static constexpr const char* kAvailableText = "دریافت";
  static constexpr const char* kNoNetworkText = "اینترنت قطع است!";
  static constexpr const char* kProcessingText = "درحال پردازش...";
  static constexpr const char* kDownloadingText = "درحال دانلود ویدیو...";
  static constexpr const char* kReceivedText = "دریافت شد!";
  static constexpr float kNoNetworkSeconds = 2;
  static constexpr float kMessageSeconds = 2.5f;

  engine::Ref<engine::Button> adButton;
  engine::Ref<engine::Text> buttonText;
  engine::Ref<engine::GameObject> rewardSuccessPanel;
  // Closes rewardSuccessPanel; optional.
  engine::Ref<engine::Button> rewardSuccessCloseButton;
  int32_t cooldownMinutes = 60;
  std::string nextAdTimeKey = kDefaultNextAdTimeKey;

  bool isCooldownActive = false;
  bool isShowingMessage = false;
  engine::DateTime nextAllowedTime;

  static void Reflect(engine::TypeBuilder<ShopDiamondAdButton>& t);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void OnWatchAdClicked();
  void OnAdSuccess();
  void OnAdFailed();
  void ResetMessageState();
  void LoadNextAdTime();
  void CheckCooldown();
  void UpdateTimerUI();

  // The unlock time stored under key; null when absent or not a valid tick count.
  static std::optional<engine::DateTime> StoredUnlockTime(const engine::Preferences& prefs,
                                                          std::string_view key);
  // "HH:MM:SS" of a time left (days not shown), in Persian digits.
  static std::string CountdownText(engine::TimeSpan left);

 private:
  engine::DateTime Now() const;
  void SetLabel(const std::string& text);
  void SetInteractable(bool on);
  void ShowMessage(const char* text, float seconds);
  engine::Routine ResetMessageAfter(float seconds);

  engine::RoutineHandle resetMessage_;
};

}  // namespace game
