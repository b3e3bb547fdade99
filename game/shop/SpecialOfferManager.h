#pragma once
// Once per run of the app, a little after the player is back in the main menu at level 2 or
// above, a popup may offer a drone model the player does not own yet, for diamonds, with a
// countdown to local midnight. Its close button appears only after 3 s.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/platform/DateTime.h"
#include "game/shop/SpecialOfferData.h"

namespace engine {
class Button;
class Image;
class JsonWriter;
class Text;
class UiAnimator;
}  // namespace engine

namespace game {

// What the offers keep for the run of the app (in the engine's RunState).
struct OfferRunState {
  // An offer check has run in this run.
  bool hasShownOfferThisSession = false;
};

class SpecialOfferManager : public engine::Component {
 public:
  // Logical order; the shop's banner shapes it.
  static constexpr const char* kDronePurchased = "خرید پهپاد با موفقیت انجام شد!";
  static constexpr float kStartWait = 2, kInMenuWait = 0.5f, kShowDelay = 1.5f, kCloseButtonDelay = 3,
                         kReenableDelay = 1.5f, kHideAnimation = 0.5f;

  engine::Ref<engine::GameObject> offerPanel;
  engine::Ref<engine::Image> droneDisplayImage;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> BTNBuyText;
  engine::Ref<engine::Text> BtnTextX;
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::UiAnimator> panelAnimator;  // optional: "Show" and "Hide"
  engine::Ref<engine::Button> buyButton;
  // Bound to CloseOffer; hidden for the first seconds of an offer.
  engine::Ref<engine::Button> closeButton;
  std::vector<SpecialOfferData> availableOffers;

  std::optional<SpecialOfferData> currentOffer;
  bool isOfferActive = false;
  engine::TimeSpan timeRemaining;

  static void Reflect(engine::TypeBuilder<SpecialOfferManager>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  int GetCurrentLevel() const;
  void CheckAndShowOffer();
  void SetupUIForCurrentOffer();
  void OnBuyButtonClicked();
  void UnlockDrone(int index);
  void CloseOffer();

  // "HH:MM:SS" of a time span, Western digits.
  static std::string TimerText(engine::TimeSpan left);
  // Time left until the next local midnight.
  static engine::TimeSpan UntilMidnight(const engine::DateTime& now);
  // Whether the close button shows.
  bool closeButtonShown() const;

 private:
  engine::Routine WaitUntilInMenuAndShowOffer();
  engine::Routine ShowOfferWithDelay(float delay);
  engine::Routine ReenableButtonAfterDelay(float delay);
  engine::Routine DisablePanelAfterAnimation(float animDuration);
  void WriteState(engine::JsonWriter& w) const;

  bool stateWriterAdded_ = false;
};

}  // namespace game
