/*
 * Decides which pieces of the mission's display are visible and writes their texts, gauges and
 * animations. Refresh works out the wanted set from the mission's state, the screens covering it
 * and a few conditions, compares it with what it applied last, and passes just the differences to
 * Show, which animates a piece or switches its objects. The siren and the out-of-fuel line are
 * flags that other methods set; they mark the display dirty and take effect at the next Refresh.
 * The text setters write straight to their labels, and several remember the last value so that
 * they can be called each frame cheaply.
 */
#include "game/mission/MissionHud.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/mission/MissionBridge.h"
#include "game/text/PersianTextEngine.h"

namespace game {

namespace {

using P = MissionHud::Piece;
using C = MissionHud::Cover;
using GS = GameState;

// One bit per piece, so a row of the tables is a single 32-bit mask: the piece numbered 3 becomes
// 1 << 3 = 8. Piece numbers have to stay below 32.
constexpr uint32_t B(P p) { return 1u << static_cast<uint32_t>(p); }

// The pieces each state shows with nothing over the mission, by GameState.
constexpr uint32_t kShownIn[] = {
    /* InMenu */ B(P::ProfileChip) | B(P::SettingsButton),
    /* PlayTabSelected */ B(P::TapToStart) | B(P::ProfileChip) | B(P::SettingsButton),
    /* LaunchPrep */ B(P::HoldToFly) | B(P::ReturnButton) | B(P::Readouts) | B(P::Siren),
    /* Boosting */ B(P::Instruction) | B(P::BoostBar) | B(P::Speed) | B(P::FuelBar) | B(P::Readouts) |
        B(P::Siren) | B(P::Dodges),
    /* Flying */ B(P::Speed) | B(P::FuelBar) | B(P::Readouts) | B(P::Siren) | B(P::PauseButton) |
        B(P::PowerUps) | B(P::Dodges),
    /* Orbiting */ B(P::Speed) | B(P::FuelBar) | B(P::Readouts) | B(P::Siren) | B(P::PauseButton) |
        B(P::UcavCombat) | B(P::Dodges),
    /* Exploded */ B(P::Readouts) | B(P::OutOfFuelText),
    /* OutOfFuel */ B(P::Speed) | B(P::FuelBar) | B(P::Readouts) | B(P::Siren) | B(P::OutOfFuelText),
    /* Won: the replay, then the victory screen */ 0,
    /* Paused: never a row of its own; Refresh shows the interrupted state's row under Cover::Pause */ 0,
};

// The pieces that still show under each covering screen, by Cover.
constexpr uint32_t kShownUnder[] = {
    /* MenuOpening: the menu fades the prompt in itself */ B(P::TapToStart),
    /* MenuPanel (shop, garage, challenges) */ 0,
    /* Settings: everything but the prompt to tap, which the panel's own taps would seem to obey */
    ~B(P::TapToStart),
    /* Pause: the gauges stay beneath the panel */ B(P::Speed) | B(P::FuelBar) | B(P::Siren) |
        B(P::UcavCombat),
    /* EndScreen */ 0,
    /* Replay */ 0,
    /* Film */ 0,
};

// Rows are picked by the state's number, so their order must follow GameState, whose last value 9
// makes ten rows. The assertion catches a missing row but not two that were swapped.
static_assert(std::size(kShownIn) == 10);
static_assert(std::size(kShownUnder) == static_cast<size_t>(C::Count));

// Null is accepted, so a piece the scene leaves unassigned is skipped, and an object already in
// the wanted state is not touched.
void SetActive(engine::GameObject* obj, bool active) {
  if (obj && obj->activeSelf() != active) obj->SetActive(active);
}

// Switches the whole object that carries the component, not just the component.
void SetActive(engine::Component* c, bool active) { SetActive(c ? &c->gameObject() : nullptr, active); }

engine::RectTransform* RectOf(engine::Component* c) {
  return c ? c->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

// The strings are the field names scene data uses; a member may be renamed freely as long as its
// string stays.
void MissionHud::LaunchSitePieces::Reflect(engine::RecordBuilder<LaunchSitePieces>& b) {
  b.Field("clickToStartText", &LaunchSitePieces::clickToStartText)
      .Field("holdToFlyText", &LaunchSitePieces::holdToFlyText)
      .Field("settingsButton", &LaunchSitePieces::settingsButton)
      .Field("returnToMenuButton", &LaunchSitePieces::returnToMenuButton)
      .Field("returnBtnHiddenPos", &LaunchSitePieces::returnBtnHiddenPos)
      .Field("returnBtnVisiblePos", &LaunchSitePieces::returnBtnVisiblePos)
      .Field("userProfilePanel", &LaunchSitePieces::userProfilePanel);
}

void MissionHud::FlightPieces::Reflect(engine::RecordBuilder<FlightPieces>& b) {
  b.Field("instructionText", &FlightPieces::instructionText)
      .Field("speedText", &FlightPieces::speedText)
      .Field("gameOverText", &FlightPieces::gameOverText)
      .Field("reservesText", &FlightPieces::reservesText)
      .Field("missionReadouts", &FlightPieces::missionReadouts)
      .Field("boostSlider", &FlightPieces::boostSlider)
      .Field("fuelSlider", &FlightPieces::fuelSlider)
      .Field("warningSirenImage", &FlightPieces::warningSirenImage)
      .Field("sirenOffSprite", &FlightPieces::sirenOffSprite)
      .Field("sirenOnSprite", &FlightPieces::sirenOnSprite)
      .Field("leftDodgeText", &FlightPieces::leftDodgeText)
      .Field("rightDodgeText", &FlightPieces::rightDodgeText)
      .Field("pauseButton", &FlightPieces::pauseButton);
}

void MissionHud::PowerUpPieces::Reflect(engine::RecordBuilder<PowerUpPieces>& b) {
  b.Field("powerupsRootPanel", &PowerUpPieces::powerupsRootPanel)
      .Field("nitroButton", &PowerUpPieces::nitroButton)
      .Field("shieldButton", &PowerUpPieces::shieldButton)
      .Field("nitroAmountText", &PowerUpPieces::nitroAmountText)
      .Field("shieldAmountText", &PowerUpPieces::shieldAmountText);
}

void MissionHud::UcavPieces::Reflect(engine::RecordBuilder<UcavPieces>& b) {
  b.Field("ucavCombatUI", &UcavPieces::ucavCombatUI)
      .Field("normalFireButton", &UcavPieces::normalFireButton)
      .Field("premiumFireButton", &UcavPieces::premiumFireButton)
      .Field("normalMissileAmmoText", &UcavPieces::normalMissileAmmoText)
      .Field("premiumMissileAmmoText", &UcavPieces::premiumMissileAmmoText);
}

void MissionHud::Reflect(engine::TypeBuilder<MissionHud>& t) {
  t.Field("launchSite", &MissionHud::launchSite)
      .Field("flight", &MissionHud::flight)
      .Field("powerUps", &MissionHud::powerUps)
      .Field("ucav", &MissionHud::ucav);
}

// ---- the table ------------------------------------------------------------------------------------

bool MissionHud::ShownIn(GameState state, Piece piece) {
  // A state number beyond the table shows nothing instead of reading past its end.
  const auto row = static_cast<size_t>(state);
  return row < std::size(kShownIn) && (kShownIn[row] & B(piece)) != 0;
}

bool MissionHud::ShownUnder(Cover cover, Piece piece) {
  return (kShownUnder[static_cast<size_t>(cover)] & B(piece)) != 0;
}

// A piece has to pass three gates: the state's row, the mask of each raised cover, and its own
// condition below. For example the fuel bar is in the Flying row and allowed under Settings, yet
// it stays hidden on the tutorial level.
bool MissionHud::Shows(Piece piece) const {
  if (!ShownIn(rowState_, piece)) return false;
  // Covers add up, and one that disallows the piece is enough to hide it. With Pause and Settings
  // both raised while Flying, the speed remains because both masks hold it, but the readouts go
  // because Pause lacks them.
  for (size_t c = 0; c < static_cast<size_t>(Cover::Count); ++c)
    if ((covers_ & (1u << c)) && !ShownUnder(static_cast<Cover>(c), piece)) return false;
  const Conditions& k = conditions_;
  switch (piece) {
    case P::ReturnButton:
      return !k.tutorialLevel && k.fleetComplete;
    case P::Instruction:
    case P::BoostBar:
      return k.kamikaze;
    case P::FuelBar:
      return !k.tutorialLevel;
    case P::PowerUps:
      return !k.rewinding && !k.ucav;
    case P::UcavCombat:
      return k.ucav;
    case P::OutOfFuelText:
      return outOfFuelShown_;
    case P::Siren:
      return sirenRaised_;
    default:
      return true;
  }
}

// ---- applying it ----------------------------------------------------------------------------------

void MissionHud::Refresh(const MissionFlow& flow, Covers covers, const Conditions& conditions, bool entered) {
  GameState row = flow.state();
  // A pause counts as a cover over the interrupted state, so the row does not change. Pausing in
  // Flying keeps the speed, the fuel bar and a raised siren, and hides the readouts, the pause
  // button, the power-ups and the dodges.
  if (row == GameState::Paused) {
    row = flow.stateBeforePause();
    covers |= Bit(Cover::Pause);
  }
  // A drone that ends, or a launch that goes back to the play tab, takes its lamp and its
  // out-of-fuel line with it.
  if (entered && (row == GS::InMenu || row == GS::PlayTabSelected || row == GS::Exploded || row == GS::Won))
    sirenRaised_ = false;
  if (entered && (row == GS::LaunchPrep || row == GS::PlayTabSelected)) outOfFuelShown_ = false;
  // Refresh can run each frame because an unchanged picture ends here. The siren and out-of-fuel
  // flags are not part of the three compared values, so dirty_ has to report them.
  if (applied_ && !dirty_ && row == rowState_ && covers == covers_ && conditions == conditions_) return;
  rowState_ = row;
  covers_ = covers;
  conditions_ = conditions;
  dirty_ = false;
  // Only entering a state animates. The first pass snaps into place, and so does a change caused
  // by a cover or a condition alone.
  const bool animate = entered && applied_;
  for (size_t i = 0; i < kPieces; ++i) {
    const auto piece = static_cast<Piece>(i);
    const bool want = Shows(piece);
    // On the first pass shown_ does not yet describe the scene, so each piece is applied whether
    // or not it seems to differ.
    if (applied_ && want == shown_[i]) continue;
    shown_[i] = want;
    Show(piece, want, animate);
  }
  // Set after the loop, which still needs the old value to recognise the first pass.
  applied_ = true;
}

void MissionHud::Show(Piece piece, bool show, bool animate) {
  switch (piece) {
    case P::SettingsButton: {
      engine::GameObject* obj =
          launchSite.settingsButton ? &launchSite.settingsButton->gameObject() : nullptr;
      if (!obj) return;
      // The scaling routine activates the button before it grows and deactivates it after it has
      // shrunk, so SetActive is not called here.
      if (animate) {
        JuicyScaleUI(obj, engine::Vec3(show ? 1.0f : 0.0f), show ? 0.4f : 0.2f, show);
      } else {
        // An animated hide leaves the scale at 0. Without this reset a later unanimated show would
        // give an active button too small to see.
        if (show) obj->transform().SetLocalScale(engine::Vec3(1));
        SetActive(obj, show);
      }
      return;
    }
    case P::ReturnButton: {
      engine::RectTransform* rect = RectOf(launchSite.returnToMenuButton.get());
      if (!rect) return;
      const engine::Vec2 to = show ? launchSite.returnBtnVisiblePos : launchSite.returnBtnHiddenPos;
      // This button stays active while hidden and its position alone decides whether it is seen,
      // so both branches just move it to one of the two positions.
      if (animate) {
        JuicySlideUI(rect, to, show ? 0.3f : 0.2f);
      } else {
        // Parked below the screen while hidden, so it can slide in.
        SetActive(rect, true);
        rect->anchoredPosition = to;
      }
      return;
    }
    default:
      SetPieceObjects(piece, show);
  }
}

void MissionHud::SetPieceObjects(Piece piece, bool show) {
  switch (piece) {
    case P::TapToStart:
      SetActive(launchSite.clickToStartText.get(), show);
      break;
    case P::HoldToFly:
      SetActive(launchSite.holdToFlyText.get(), show);
      break;
    case P::ProfileChip:
      SetActive(launchSite.userProfilePanel.get(), show);
      break;
    case P::Instruction:
      SetActive(flight.instructionText.get(), show);
      break;
    case P::BoostBar:
      SetActive(flight.boostSlider.get(), show);
      break;
    case P::Speed:
      SetActive(flight.speedText.get(), show);
      break;
    case P::FuelBar:
      SetActive(flight.fuelSlider.get(), show);
      break;
    case P::Readouts:
      for (const ObjRef& r : flight.missionReadouts) SetActive(r.get(), show);
      break;
    case P::Siren:
      SetActive(flight.warningSirenImage.get(), show);
      break;
    case P::PauseButton:
      SetActive(flight.pauseButton.get(), show);
      break;
    case P::OutOfFuelText:
      SetActive(flight.gameOverText.get(), show);
      break;
    case P::PowerUps:
      // With a root panel one switch is enough; otherwise the two buttons are switched separately.
      if (powerUps.powerupsRootPanel) {
        SetActive(powerUps.powerupsRootPanel.get(), show);
      } else {
        SetActive(powerUps.nitroButton.get(), show);
        SetActive(powerUps.shieldButton.get(), show);
      }
      break;
    case P::UcavCombat:
      SetActive(ucav.ucavCombatUI.get(), show);
      break;
    case P::Dodges:
      // They pop up one at a time (FlashDodge); where dodges do not show, none stays.
      if (!show) {
        SetActive(flight.leftDodgeText.get(), false);
        SetActive(flight.rightDodgeText.get(), false);
      }
      break;
    default:
      break;
  }
}

// ---- what the pieces read -------------------------------------------------------------------------

void MissionHud::SetLabel(engine::Text* label, std::string_view text) {
  // Comparing first avoids setting a text the label already holds, which matters for callers that
  // run each frame.
  if (label && label->text() != text) label->SetText(std::string(text));
}

void MissionHud::ShowTapToStart() {
  SetLabel(launchSite.clickToStartText.get(), PersianTextEngine::Fix(kTapToStartText));
}

void MissionHud::ShowHoldToFly(bool touchToFly) {
  SetLabel(launchSite.holdToFlyText.get(),
           PersianTextEngine::Fix(touchToFly ? kTouchToFlyText : kHoldToFlyText));
}

void MissionHud::BlinkText(engine::Text* text, double unscaledTime) {
  // Alpha runs from 0 to 1 and back once a second: 0.25 s gives 0.5, 0.5 s gives 1 and 0.75 s
  // gives 0.5 again. Unscaled time keeps the blink going when the game's clock is slowed or
  // stopped.
  if (text) text->color.a = engine::PingPong(static_cast<float>(unscaledTime) * 2.0f, 1.0f);
}

void MissionHud::BlinkTapToStart() { BlinkText(launchSite.clickToStartText.get(), time().unscaledTime); }
void MissionHud::BlinkHoldToFly() { BlinkText(launchSite.holdToFlyText.get(), time().unscaledTime); }
void MissionHud::BlinkInstruction() { BlinkText(flight.instructionText.get(), time().unscaledTime); }

void MissionHud::SetSpeed(int kmh) {
  // The label is remembered along with the number, so a different label gets its text even at an
  // unchanged speed. The test also comes before the number is converted to text.
  if (!flight.speedText || (kmh == shownSpeed_ && flight.speedText.get() == speedLabel_)) return;
  shownSpeed_ = kmh;
  speedLabel_ = flight.speedText.get();
  SetLabel(flight.speedText.get(), MissionBridge::ToPersianNumber(std::to_string(kmh)));
}

void MissionHud::ClearSpeed() {
  SetLabel(flight.speedText.get(), "");
  // Forgetting the label forces the next write. After 120 was shown and cleared, SetSpeed(120)
  // would otherwise find the number unchanged and leave the label blank.
  speedLabel_ = nullptr;
}

void MissionHud::SetFleet(int current, int total) {
  if (!flight.reservesText ||
      (current == shownFleet_ && total == shownFleetTotal_ && flight.reservesText.get() == fleetLabel_))
    return;
  fleetLabel_ = flight.reservesText.get();
  shownFleet_ = current;
  shownFleetTotal_ = total;
  // "fleet N of M": the last number is drawn first, then the rest of the phrase around N.
  SetLabel(flight.reservesText.get(),
           MissionBridge::ToPersianNumber(std::to_string(total)) +
               PersianTextEngine::FixAround("ناوگان ",
                                            MissionBridge::ToPersianNumber(std::to_string(current)), " از "));
}

void MissionHud::SetFuel(float maxValue, float value) {
  if (engine::Slider* s = flight.fuelSlider.get()) {
    s->maxValue = maxValue;
    s->SetValue(value);
  }
}

// The maximum stays as the last SetFuel left it, so that call has to come first; SetBoostValue
// depends on SetBoost in the same way.
void MissionHud::SetFuelValue(float value) {
  if (engine::Slider* s = flight.fuelSlider.get()) s->SetValue(value);
}

void MissionHud::SetBoost(float maxValue, float value) {
  if (engine::Slider* s = flight.boostSlider.get()) {
    s->maxValue = maxValue;
    s->SetValue(value);
  }
}

void MissionHud::SetBoostValue(float value) {
  if (engine::Slider* s = flight.boostSlider.get()) s->SetValue(value);
}

// This just raises the flag: the lamp appears at the next Refresh, and only where the state's row
// and the covers allow it. Refresh lowers the flag on entering the launch site's states, Exploded
// or Won, while LaunchPrep leaves it alone.
void MissionHud::RaiseSiren() {
  if (sirenRaised_) return;
  sirenRaised_ = true;
  dirty_ = true;
}

void MissionHud::SetSirenLit(bool lit) {
  engine::Image* siren = flight.warningSirenImage.get();
  if (!siren) return;
  const std::string& path = lit ? flight.sirenOnSprite : flight.sirenOffSprite;
  // The address of the path field stands for the picture now shown, so repeated calls cost one
  // pointer comparison. With an empty path the old picture stays, and sirenLit_ with it.
  if (path.empty() || sirenShown_ == &path) return;
  std::shared_ptr<engine::Sprite>& asset = lit ? sirenOnAsset_ : sirenOffAsset_;
  // Each sprite is loaded at its first use and then kept, so a blinking lamp does not ask the
  // assets again at each switch.
  if (!asset) asset = engine().assets().Load<engine::Sprite>(path);
  siren->sprite.path = path;
  siren->sprite.asset = asset;
  sirenShown_ = &path;
  sirenLit_ = lit;
}

// The text is written at once, but the line becomes visible at the next Refresh, and only in the
// Exploded and OutOfFuel rows.
void MissionHud::ShowOutOfFuelText(const char* text) {
  SetLabel(flight.gameOverText.get(), text);
  outOfFuelShown_ = true;
  dirty_ = true;
}

// Lowers the flag alone; the label keeps its words, unseen, until the next ShowOutOfFuelText.
void MissionHud::ClearOutOfFuelText() {
  if (!outOfFuelShown_) return;
  outOfFuelShown_ = false;
  dirty_ = true;
}

void MissionHud::SetNumber(ShownNumber& shown, engine::Text* label, int value) {
  // The number is turned into text only when the record reports a change for this label and value.
  if (shown.Changes(label, value)) SetLabel(label, MissionBridge::ToPersianNumber(std::to_string(value)));
}

void MissionHud::SetPowerUpCounts(int nitroSeconds, int shields) {
  SetNumber(nitroShown_, powerUps.nitroAmountText.get(), nitroSeconds);
  SetNumber(shieldsShown_, powerUps.shieldAmountText.get(), shields);
}

void MissionHud::SetMissileCounts(int normal, int premium) {
  SetNumber(normalShown_, ucav.normalMissileAmmoText.get(), normal);
  SetNumber(premiumShown_, ucav.premiumMissileAmmoText.get(), premium);
}

void MissionHud::SetPowerUpButtonsInteractable(bool nitro, bool shield) {
  if (powerUps.nitroButton) powerUps.nitroButton->interactable = nitro;
  if (powerUps.shieldButton) powerUps.shieldButton->interactable = shield;
}

void MissionHud::FlashDodge(bool left, const char* text) {
  engine::Text* label = left ? flight.leftDodgeText.get() : flight.rightDodgeText.get();
  // Nothing starts while the dodges are hidden by the state or a cover. The text travels as a bare
  // pointer, so it must live until the routine has read it; a string literal does.
  if (label && IsShown(P::Dodges) && isActiveAndEnabled()) StartRoutine(DodgeRoutine(label, text));
}

// Grows the label from 0 to 1.2 in 0.3 s, holds it for 1 s and shrinks it in 0.2 s, about 1.5 s in
// all. It counts scaled time, so a stopped game clock freezes it, unlike the scale and slide
// routines below.
engine::Routine MissionHud::DodgeRoutine(engine::Ref<engine::Text> dodgeText, const char* text) {
  if (!dodgeText) co_return;
  dodgeText->gameObject().SetActive(true);
  SetLabel(dodgeText.get(), text);
  constexpr float kGrow = 0.3f, kHold = 1.0f, kShrink = 0.2f, kPeak = 1.2f;
  float t = 0;
  while (t < kGrow) {
    t += time().deltaTime;
    // The min stops a long frame from overshooting the peak: halfway, at 0.15 s, the scale is 0.6,
    // and at 0.35 s it is still 1.2.
    const float s = kPeak * std::min(t / kGrow, 1.0f);
    if (!dodgeText) co_return;
    dodgeText->transform().SetLocalScale(engine::Vec3(s, s, 1));
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(kHold);
  t = 0;
  while (t < kShrink) {
    t += time().deltaTime;
    const float s = kPeak * (1 - std::min(t / kShrink, 1.0f));
    // The label can be destroyed during any wait, so the reference is tested again before each
    // use.
    if (!dodgeText) co_return;
    dodgeText->transform().SetLocalScale(engine::Vec3(s, s, 1));
    co_await engine::NextFrame();
  }
  if (dodgeText) dodgeText->gameObject().SetActive(false);
}

// ---- animations -----------------------------------------------------------------------------------

engine::RoutineHandle MissionHud::JuicyScaleUI(engine::GameObject* obj, engine::Vec3 targetScale,
                                               float duration, bool isPopIn) {
  // An empty handle tells the caller that no animation was started.
  if (!obj || !isActiveAndEnabled()) return {};
  return StartRoutine(JuicyScaleRoutine(obj, targetScale, duration, isPopIn));
}

engine::RoutineHandle MissionHud::JuicySlideUI(engine::RectTransform* rect, engine::Vec2 targetPos,
                                               float duration) {
  if (!rect || !isActiveAndEnabled()) return {};
  // A new slide of a rectangle replaces the one running on it (a launch that starts while the
  // return button is still sliding in sends it away for good).
  for (auto& [slid, handle] : slides_)
    if (slid.get() == rect && handle.IsRunning()) StopRoutine(handle);
  // Ended slides are cleared out whenever a new one begins, so the list does not grow with each
  // slide made.
  std::erase_if(slides_, [](const auto& s) { return !s.second.IsRunning(); });
  engine::RoutineHandle handle = StartRoutine(JuicySlideRoutine(rect, targetPos, duration));
  slides_.emplace_back(rect, handle);
  return handle;
}

engine::Routine MissionHud::JuicyScaleRoutine(engine::Ref<engine::GameObject> obj, engine::Vec3 target,
                                              float duration, bool popIn) {
  if (popIn) obj->SetActive(true);
  // Starting from the present scale rather than a fixed one lets a pop-in grow from the 0 that an
  // earlier hide left.
  const engine::Vec3 start = obj->transform().localScale();
  float elapsed = 0;
  while (elapsed < duration) {
    // Unscaled time lets the animation finish even while the game's clock is stopped.
    elapsed += time().unscaledDeltaTime;
    const float t = elapsed / duration;
    float factor;
    if (popIn) {
      // Back-out: overshoots past the target before settling on it.
      const float u = t - 1;
      // The factor is 0 at t = 0, peaks near 1.1 at about t = 0.58 and returns to 1 at t = 1, so a
      // button growing from 0 to 1 briefly stands a tenth too large.
      factor = 1 + 2.70158f * u * u * u + 1.70158f * u * u;
    } else {
      // Clamped because the last frame can run past the duration: shrinking from 1 to 0 with t =
      // 1.1 would otherwise give a scale of -0.1.
      factor = engine::Clamp01(t);
    }
    obj->transform().SetLocalScale(start + (target - start) * factor);
    co_await engine::NextFrame();
    // The object may be destroyed during the wait, so the reference is tested before the next step
    // touches it.
    if (!obj) co_return;
  }
  // Sets the exact end value whatever the last frame's step was; a duration of 0 skips the loop
  // and lands here directly. A hidden object is deactivated only now, so that the shrinking can be
  // seen.
  obj->transform().SetLocalScale(target);
  if (!popIn) obj->SetActive(false);
}

engine::Routine MissionHud::JuicySlideRoutine(engine::Ref<engine::RectTransform> rect, engine::Vec2 target,
                                              float duration) {
  SetActive(rect.get(), true);
  // A slide that replaces another one begins wherever the rectangle is at that moment, so there is
  // no jump.
  const engine::Vec2 start = rect->anchoredPosition;
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += time().unscaledDeltaTime;
    rect->anchoredPosition = start + (target - start) * engine::EaseOutCubic(elapsed, duration);
    co_await engine::NextFrame();
    if (!rect) co_return;
  }
  rect->anchoredPosition = target;
}

}  // namespace game
