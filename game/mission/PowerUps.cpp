/*
 * Turns a button press into a spent item and a timed routine. Bind has to run before BindButtons,
 * which ties the HUD's buttons to the two Use methods, and AttachToDrone supplies the effects the
 * routines show. The two active flags join the parts: the routines raise them, AbsorbHit reads
 * them to judge a hit, and EndWithDrone drops them without waiting for the timers. A timer can
 * therefore outlive its power-up, so each start first stops one that is still counting.
 */
#include "game/mission/PowerUps.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/mission/MissionBridge.h"
#include "game/mission/MissionHud.h"

namespace game {

namespace {
constexpr int kNitroChallenge = 4;  // daily challenge kind: a nitro used
// The most one press spends: with 5 s owned, the first press burns 3 and the next the remaining 2.
constexpr int kMaxNitroSeconds = 3;
constexpr int kDefaultShieldSeconds = 7;
}  // namespace

// Its effects come with each drone model and its buttons belong to the HUD: no scene field.
void PowerUps::Reflect(engine::TypeBuilder<PowerUps>&) {}

void PowerUps::Bind(MissionHud& hud, std::function<float()> cruiseSpeed,
                    std::function<void(float)> setCruiseSpeed) {
  hud_ = &hud;
  cruiseSpeed_ = std::move(cruiseSpeed);
  setCruiseSpeed_ = std::move(setCruiseSpeed);
}

// Reads the HUD that Bind stored, so a call before Bind connects nothing.
void PowerUps::BindButtons() {
  if (!hud_) return;
  if (engine::Button* b = hud_->powerUps.nitroButton.get())
    b->onClick.AddListener([this] { UseNitroTactical(); });
  if (engine::Button* b = hud_->powerUps.shieldButton.get())
    b->onClick.AddListener([this] { UseShieldTactical(); });
}

void PowerUps::AttachToDrone(engine::Ref<engine::ParticleSystem> nitroVFX,
                             engine::Ref<engine::GameObject> shieldSphere) {
  nitroVFX_ = std::move(nitroVFX);
  shieldSphere_ = std::move(shieldSphere);
  SetShieldShown(false);
}

void PowerUps::WriteState(engine::JsonWriter& w) const {
  w.Field("isNitroActive", isNitroActive_);
  w.Field("isShieldActive", isShieldActive_);
}

void PowerUps::SetShieldShown(bool shown) {
  if (shieldSphere_ && shieldSphere_->activeSelf() != shown) shieldSphere_->SetActive(shown);
}

void PowerUps::SetNitroButtonInteractable(bool interactable) {
  if (engine::Button* b = hud_ ? hud_->powerUps.nitroButton.get() : nullptr) b->interactable = interactable;
}

void PowerUps::SetShieldButtonInteractable(bool interactable) {
  if (engine::Button* b = hud_ ? hud_->powerUps.shieldButton.get() : nullptr) b->interactable = interactable;
}

// ---- nitro ------------------------------------------------------------------------------------

void PowerUps::UseNitroTactical() {
  const int owned = MissionBridge::GetInt("Inventory", "TotalNitroSeconds", 0);
  // A press during a running boost is ignored before anything is taken, so boosts neither stack
  // nor waste seconds.
  if (owned <= 0 || isNitroActive_) return;
  const int duration = std::min(owned, kMaxNitroSeconds);
  MissionBridge::SetInt("Inventory", "TotalNitroSeconds", owned - duration);
  MissionBridge::SaveDb();
  // A boost of a lost drone may still be counting down: it gives back its speed now, so that its
  // late end cannot put a doubled speed back over this one.
  if (nitroRoutine_.IsRunning()) {
    // Must happen before the new routine reads the cruise speed. From a cruise of 100, the old
    // boost has left 200; without the hand-back the new one would remember 200, fly at 400 and
    // settle at 200 for good.
    StopRoutine(nitroRoutine_);
    if (setCruiseSpeed_) setCruiseSpeed_(nitroRememberedSpeed_);
  }
  nitroRoutine_ = StartRoutine(NitroBoostRoutine(static_cast<float>(duration)));
  MissionBridge::AddChallengeProgress(kNitroChallenge, 1);
}

engine::Routine PowerUps::NitroBoostRoutine(float duration) {
  isNitroActive_ = true;
  SetNitroButtonInteractable(false);
  // Kept in a member, not in a local, because UseNitroTactical needs it after stopping this
  // routine halfway.
  nitroRememberedSpeed_ = cruiseSpeed_ ? cruiseSpeed_() : 0;
  if (setCruiseSpeed_) setCruiseSpeed_(2 * nitroRememberedSpeed_);
  if (nitroVFX_) nitroVFX_->Play();

  co_await engine::SecondsRealtime(duration);

  if (setCruiseSpeed_) setCruiseSpeed_(nitroRememberedSpeed_);
  if (nitroVFX_) nitroVFX_->Stop(false);
  isNitroActive_ = false;
  SetNitroButtonInteractable(true);
}

// ---- shield -----------------------------------------------------------------------------------

void PowerUps::UseShieldTactical() {
  const int owned = MissionBridge::GetInt("Inventory", "OwnedShieldsCount", 0);
  if (owned <= 0 || isShieldActive_) return;
  MissionBridge::SetInt("Inventory", "OwnedShieldsCount", owned - 1);
  MissionBridge::SaveDb();
  RaiseShield();
}

// Also the way to a shield that costs nothing: the stock is touched in UseShieldTactical, not
// here.
void PowerUps::RaiseShield() {
  // An earlier shield's timer (its drone lost, or its bubble burst) must not take this one down.
  if (shieldRoutine_.IsRunning()) StopRoutine(shieldRoutine_);
  shieldRoutine_ = StartRoutine(ShieldRoutine());
}

engine::Routine PowerUps::ShieldRoutine() {
  isShieldActive_ = true;
  SetShieldShown(true);
  SetShieldButtonInteractable(false);

  co_await engine::SecondsRealtime(
      MissionBridge::GetInt("Inventory", "ShieldDuration", kDefaultShieldSeconds));

  // The flag is already down when a hit burst the bubble or the drone was lost during the wait;
  // then just the button is left to restore.
  if (isShieldActive_) {
    isShieldActive_ = false;
    SetShieldShown(false);
  }
  SetShieldButtonInteractable(true);
}

// ---- hits and the drone's end -----------------------------------------------------------------

bool PowerUps::AbsorbHit() {
  // Nitro is asked first, so a hit during a boost leaves a raised shield whole for later.
  if (isNitroActive_) return true;
  if (!isShieldActive_) return false;
  // The bubble takes the hit and bursts.
  isShieldActive_ = false;
  SetShieldShown(false);
  // The button returns with the burst, not with the timer, so another owned shield can be raised
  // at once.
  SetShieldButtonInteractable(true);
  return true;
}

// Leaves both timers counting. The nitro routine still has to give the cruise speed back, either
// at its own end or through the next UseNitroTactical.
void PowerUps::EndWithDrone() {
  isNitroActive_ = false;
  isShieldActive_ = false;
  if (nitroVFX_) nitroVFX_->Stop(true);
  SetShieldShown(false);
  if (hud_) hud_->SetPowerUpButtonsInteractable(true, true);
}

}  // namespace game
