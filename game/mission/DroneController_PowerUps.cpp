// The two power-ups of free flight: nitro doubles the cruise speed for up to 3 s and lets hits
// pass, the shield absorbs the next hit within its time. Both are owned in the save file and spent
// here; their time runs on the real clock, so a pause does not stretch them. Also the fields,
// buttons and dump-state entries shared by the power-ups, the rewind and the UCAV.
#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"

namespace game {

namespace {
constexpr int kNitroChallenge = 4;  // daily challenge kind: a nitro used
constexpr int kMaxNitroSeconds = 3;
constexpr int kDefaultShieldSeconds = 7;
}  // namespace

void DroneController::ReflectCombat(engine::TypeBuilder<DroneController>& t) {
  t.Field("maxRewindFrames", &DroneController::maxRewindFrames)
      .Field("rewindSpeedMultiplier", &DroneController::rewindSpeedMultiplier)
      .Field("rewindAudioClip", &DroneController::rewindAudioClip)
      .Field("ucavOrbitRadius", &DroneController::ucavOrbitRadius)
      .Field("normalMissilePrefab", &DroneController::normalMissilePrefab)
      .Field("premiumMissilePrefab", &DroneController::premiumMissilePrefab);
}

void DroneController::BindCombatButtons() {
  rewindDronePoses.SetCapacity(maxRewindFrames);
  rewindCamPoses.SetCapacity(maxRewindFrames);
  if (engine::Button* b = hud_->powerUps.nitroButton.get())
    b->onClick.AddListener([this] { UseNitroTactical(); });
  if (engine::Button* b = hud_->powerUps.shieldButton.get())
    b->onClick.AddListener([this] { UseShieldTactical(); });
  if (reviveButtonObj) reviveButtonObj->onClick.AddListener([this] { ReviveWithDiamonds(); });
  if (engine::Button* b = hud_->ucav.normalFireButton.get())
    b->onClick.AddListener([this] { FireUCAVMissile(false); });
  if (engine::Button* b = hud_->ucav.premiumFireButton.get())
    b->onClick.AddListener([this] { FireUCAVMissile(true); });
}

void DroneController::WriteCombatState(engine::JsonWriter& w) {
  w.Field("isNitroActive", isNitroActive);
  w.Field("isShieldActive", isShieldActive);
  w.Field("isRewinding", isRewinding);
  w.Field("rewindFrames", rewindDronePoses.size());
  w.Field("currentLevelReviveCost", currentLevelReviveCost);
  w.Field("orbitAngle", orbitAngle);
  w.Key("ucavLookPoint").BeginArray().Number(ucavLookPoint.x).Number(ucavLookPoint.y).Number(ucavLookPoint.z);
  w.EndArray();
  w.Field("freeNormalMissiles", freeNormalMissiles);
  w.Field("purchasedNormalMissiles", purchasedNormalMissiles);
  w.Field("purchasedPremiumMissiles", purchasedPremiumMissiles);
}

// ---- nitro ------------------------------------------------------------------------------------

void DroneController::UseNitroTactical() {
  const int owned = MissionBridge::GetInt("Inventory", "TotalNitroSeconds", 0);
  if (owned <= 0 || isNitroActive) return;
  const int duration = std::min(owned, kMaxNitroSeconds);
  MissionBridge::SetInt("Inventory", "TotalNitroSeconds", owned - duration);
  MissionBridge::SaveDb();
  // A boost of a lost drone may still be counting down: it gives back its speed now, so that its
  // late end cannot put a doubled speed back over this one.
  if (nitroRoutine_.IsRunning()) {
    StopRoutine(nitroRoutine_);
    baseForwardSpeed = nitroRememberedSpeed_;
  }
  nitroRoutine_ = StartRoutine(NitroBoostRoutine(static_cast<float>(duration)));
  MissionBridge::AddChallengeProgress(kNitroChallenge, 1);
}

engine::Routine DroneController::NitroBoostRoutine(float duration) {
  isNitroActive = true;
  if (engine::Button* b = hud_->powerUps.nitroButton.get()) b->interactable = false;
  nitroRememberedSpeed_ = baseForwardSpeed;
  baseForwardSpeed = 2 * nitroRememberedSpeed_;
  if (nitroVFX) nitroVFX->Play();

  co_await engine::SecondsRealtime(duration);

  baseForwardSpeed = nitroRememberedSpeed_;
  if (nitroVFX) nitroVFX->Stop(false);
  isNitroActive = false;
  if (engine::Button* b = hud_->powerUps.nitroButton.get()) b->interactable = true;
}

// ---- shield -----------------------------------------------------------------------------------

void DroneController::UseShieldTactical() {
  const int owned = MissionBridge::GetInt("Inventory", "OwnedShieldsCount", 0);
  if (owned <= 0 || isShieldActive) return;
  MissionBridge::SetInt("Inventory", "OwnedShieldsCount", owned - 1);
  MissionBridge::SaveDb();
  RaiseShield();
}

void DroneController::RaiseShield() {
  // An earlier shield's timer (its drone lost, or its bubble burst) must not take this one down.
  if (shieldRoutine_.IsRunning()) StopRoutine(shieldRoutine_);
  shieldRoutine_ = StartRoutine(ShieldRoutine());
}

engine::Routine DroneController::ShieldRoutine() {
  isShieldActive = true;
  SetActive(shieldSphere, true);
  if (engine::Button* b = hud_->powerUps.shieldButton.get()) b->interactable = false;

  co_await engine::SecondsRealtime(
      MissionBridge::GetInt("Inventory", "ShieldDuration", kDefaultShieldSeconds));

  if (isShieldActive) {
    isShieldActive = false;
    SetActive(shieldSphere, false);
  }
  if (engine::Button* b = hud_->powerUps.shieldButton.get()) b->interactable = true;
}

}  // namespace game
