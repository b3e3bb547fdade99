// The end of a mission: what a destroyed target means (an intermediate hit that uses up the drone,
// or the victory), the rewards paid in flight, the victory sequence and the end screen for victory
// and defeat with its rewarded-video bonus.
#include <cmath>
#include <optional>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/platform/Network.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/effects/EffectPool.h"
#include "game/feedback/HapticManager.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"
#include "game/mission/drones/DronePart.h"
#include "game/save/SaveManager.h"
#include "game/shop/AdManager.h"
#include "game/text/PersianTextEngine.h"
#include "game/world/FinalTarget.h"
#include "game/world/ReplaySystem.h"

namespace game {

using engine::Vec3;
using GS = DroneController::GameState;

// This title and the other fixed texts here hold ready-shaped presentation forms (U+FExx, U+FBxx)
// and go to the labels as they are, unlike the ad texts below, which pass through
// PersianTextEngine; a new one needs the same form.
const char* const DroneController::kVictoryTitle =
    "!\uFEAA\uFEB7 \uFEE1\uFE8E\uFEA0\uFEE7\uFE8D \uFE96\uFBFF\uFED8\uFED3\uFEEE\uFEE3 \uFE8E\uFE91 "
    "\uFE95\uFE8E\uFBFF\uFEE0\uFEE4\uFECB";
const char* const DroneController::kVictoryReason =
    "\u066A\u06F1\u06F0\u06F0 :\uFEA9\uFEAD\uFEED\uFE8E\uFE98\uFEB3\uFEA9";
const char* const DroneController::kDefeatTitle =
    "!\uFEA9\uFEAD\uFEEE\uFEA7 \uFE96\uFEB4\uFB91\uFEB7 \uFE95\uFE8E\uFBFF\uFEE0\uFEE4\uFECB";
const char* const DroneController::kDefeatReasonPrefix = ":\uFEDE\uFBFF\uFEDF\uFEA9\n";
const char* const DroneController::kFleetDestroyedReason =
    "\uFEE5\uFE8E\uFB94\uFEED\uFE8E\uFEE7 \uFBFD\uFEE3\uFE8E\uFEE4\uFE97 \uFEE5\uFEAA\uFEB7 "
    "\uFEE1\uFEAA\uFEEC\uFEE8\uFEE3 \uFEDE\uFBFF\uFEDF\uFEA9 \uFEEA\uFE91\n!\uFEA9\uFEAD\uFEEE\uFEA7 "
    "\uFE96\uFEB4\uFB91\uFEB7 \uFE95\uFE8E\uFBFF\uFEE0\uFEE4\uFECB";
const char* const DroneController::kCoinsLinePrefix = "\uFEEA\uFB91\uFEB3 ";
const char* const DroneController::kCoinsLineSuffix =
    " :\uFE96\uFED3\uFE8E\uFBFE\uFEAD\uFEA9 \uFEA9\uFEB0\uFEE4\uFE98\uFEB3\uFEA9";
const char* const DroneController::kDodgeText = "\u06F1\u06F0+ \uFBFD\uFEDF\uFE8E\uFEA7\uFE8E\uFE9F";

namespace {

// In-mission rewards (coins, rank points).
constexpr int32_t kDodgeCoins = 10, kDodgeRank = 5;
constexpr int32_t kIntermediateCoins = 40, kIntermediateRank = 1;
constexpr int32_t kUcavTargetCoins = 50, kUcavTargetRank = 1;
constexpr int32_t kVictoryCoins = 140, kVictoryRank = 10;
constexpr int32_t kDefeatRank = 2;
// Daily challenge kind 3 counts coins earned.
constexpr int kChallengeEarnedCoins = 3;

DronePart* FirstDronePart(engine::GameObject* body) {
  return body ? body->GetComponentInChildren<DronePart>(true) : nullptr;
}

}  // namespace

// A fifth of the coins, rounded to the nearest whole coin: 190 gives 38, and 13 gives 2.6, so 3. A
// fifth of a whole number never ends in .5, so the rounding of halves does not matter.
int32_t DroneController::VideoBonus(int32_t earnedCoins) {
  return static_cast<int32_t>(std::nearbyint(0.2 * static_cast<double>(earnedCoins)));
}

// currentMatchEarnedCoins grows even without a SaveManager, since the end screen and the video
// bonus are computed from it. Zero amounts are not passed on to the save.
void DroneController::EarnReward(int32_t coins, int32_t rankPoints) {
  currentMatchEarnedCoins += coins;
  if (SaveManager* save = SaveManager::Instance()) {
    if (coins != 0) save->AddCoins(coins);
    if (rankPoints != 0) save->AddRankScore(rankPoints);
  }
}

// Does nothing for a drone with no crash sounds; the check also keeps the random index from being
// drawn for an empty list.
void DroneController::PlayRandomCrashSound(Vec3 at) {
  if (currentCrashExplosionSounds.empty()) return;
  const auto& clip = currentCrashExplosionSounds[static_cast<size_t>(
      random().Range(0, static_cast<int>(currentCrashExplosionSounds.size())))];
  if (clip) engine::PlayClipAtPoint(engine(), clip, at, 1);
}

// ---- what a destroyed target means ----------------------------------------------------------------

void DroneController::RegisterTargetDestroyed(FinalTarget& targetBuilding) {
  // The reported target is left out of the search, so its own isTargetHit need not be set yet.
  // With three targets, two of them hit earlier, the third finds no other and wins.
  bool others = false;
  for (FinalTarget* t : engine().FindObjectsOfType<FinalTarget>(true))
    if (t != &targetBuilding && !t->isTargetHit) others = true;

  if (!others) {
    MissionAccomplished(targetBuilding);
    return;
  }
  if (isCurrentDroneUCAV) {
    // The UCAV keeps orbiting over what is left.
    MissionBridge::PlayExplosionHaptic();
    PlayRandomCrashSound(targetBuilding.transform().position());
    PlayCommanderVoice(commanderSuccessVoices);
    EarnReward(kUcavTargetCoins, kUcavTargetRank);
    return;
  }
  IntermediateTargetHit();
}

// Follows the steps of ExplodeDrone for a drone spent on a success: it pays a reward, plays a
// success voice and leaves no drone wreck.
void DroneController::IntermediateTargetHit() {
  // Once the state has become Exploded below, another report for the same strike returns here, so
  // neither the reward nor the drone is counted twice.
  if (state() != GS::Boosting && state() != GS::Flying && state() != GS::Orbiting) return;

  if (cameraFollow) cameraFollow->PlayCameraLensExplosion();
  EarnReward(kIntermediateCoins, kIntermediateRank);
  MissionBridge::AddChallengeProgress(kChallengeEarnedCoins, kIntermediateCoins);
  PlayCommanderVoice(commanderSuccessVoices);

  flow_.ChangeTo(GS::Exploded);
  // The drone is used up by its strike.
  EndCurrentDrone();
  PlayRandomCrashSound(cameraFollow ? cameraFollow->transform().position() : transform().position());
  MissionBridge::PlayExplosionHaptic();

  if (DronePart* part = FirstDronePart(currentActiveBody.get()); part && part->instantExplosionVFX)
    // The next drone's deployment clears it away.
    lastExplosionVFX = EffectPool::Spawn(engine(), part->instantExplosionVFX, transform().position(),
                                         engine::Quat(1, 0, 0, 0));
  HideCurrentBody();

  // Other targets still stand, so when this was the last drone the mission ends in defeat although
  // the strike succeeded.
  LoseDroneFromFleet(kFleetDestroyedReason);
}

void DroneController::MissionAccomplished(FinalTarget& targetBuilding) {
  if (state() == GS::Exploded || state() == GS::Won) return;

  engine().time().timeScale = 1;
  if (cameraFollow) cameraFollow->PlayCameraLensExplosion();
  // Won makes ExplodeDrone return at its guard, so a contact after the decisive hit cannot turn
  // the victory into a loss.
  flow_.ChangeTo(GS::Won);
  missionResult_ = "won";

  EarnReward(kVictoryCoins, kVictoryRank);
  if (SaveManager* save = SaveManager::Instance()) save->MissionWon();

  EndCurrentDrone();
  PlayCommanderVoice(commanderSuccessVoices);
  // The recording ends at the hit: the replay shows the motion that led to it.
  if (ReplaySystem* replay = ReplaySystem::Instance()) replay->StopRecording();

  // Taken from the body now and handed on by value, because the replay shows the same explosion
  // again later. Without a DronePart it stays empty and SpawnAtTarget does nothing.
  engine::TemplateRef explosion;
  if (DronePart* part = FirstDronePart(currentActiveBody.get())) explosion = part->instantExplosionVFX;
  MissionBridge::PlayExplosionHaptic();
  const Vec3 at = targetBuilding.transform().position();
  PlayRandomCrashSound(at);
  SpawnAtTarget(explosion, targetBuilding);

  // Standing again where it was struck, so that the replay of the decisive hit can show it fall;
  // without a replay the wreck stays as it fell.
  if (ReplaySystem::Instance()) targetBuilding.ResetTargetInPlace();
  StartRoutine(CCTVTransitionSequence(&targetBuilding, explosion));
}

// The target is held as a Ref and the template by value, since this routine outlives its caller:
// it waits half a second, and the replay callbacks run later still. Each use of the target checks
// that it still exists.
engine::Routine DroneController::CCTVTransitionSequence(engine::Ref<FinalTarget> targetBuilding,
                                                        engine::TemplateRef droneVFX) {
  HideCurrentBody();
  co_await engine::Seconds(0.5);
  ReplaySystem* replay = ReplaySystem::Instance();
  if (!replay) {
    // No replay: the target was never stood up again, its wreck lies where it was struck.
    ShowVictoryUI();
    co_return;
  }
  if (targetBuilding) targetBuilding->ResetTargetInPlace();
  // The callbacks hold a Ref instead of the bare pointer, so a controller destroyed during the
  // replay is skipped rather than called.
  engine::Ref<DroneController> self = this;
  // A kamikaze drone or quadcopter ends where it struck; a UCAV's missiles struck from afar.
  std::optional<Vec3> impactPoint;
  if (isCurrentDroneUCAV && targetBuilding) impactPoint = targetBuilding->transform().position();
  replay->StartReplay(
      [self, targetBuilding, droneVFX] {
        if (self) self->OnCCTVImpact(targetBuilding.get(), droneVFX);
      },
      [self] {
        if (self) self->ShowVictoryUI();
      },
      impactPoint);
}

// These effects are despawned after 5 s and not kept in lastExplosionVFX, because that reference
// is cleared by the next drone's deployment and a victory deploys none.
void DroneController::SpawnAtTarget(const engine::TemplateRef& vfx, FinalTarget& target) {
  if (!vfx) return;
  EffectPool::Despawn(
      engine(), EffectPool::Spawn(engine(), vfx, target.transform().position(), engine::Quat(1, 0, 0, 0)), 5);
}

// Knocks down the target that was stood up for the replay and repeats the explosion, sound and
// haptic of the hit. With the target gone, the camera burst and the haptic still play.
void DroneController::OnCCTVImpact(FinalTarget* targetBuilding, const engine::TemplateRef& droneVFX) {
  if (targetBuilding) {
    targetBuilding->ShowWreckForReplay();
    SpawnAtTarget(droneVFX, *targetBuilding);
  }
  const ReplaySystem* replay = ReplaySystem::Instance();
  if (engine::Camera* cctv = replay ? replay->cctvCamera.get() : nullptr)
    if (cameraTransitionExplosionVFX) {
      engine::Transform& cam = cctv->transform();
      EffectPool::Despawn(engine(),
                          EffectPool::Spawn(engine(), cameraTransitionExplosionVFX,
                                            cam.position() + cam.forward() * 1.5f, cam.rotation(), &cam),
                          5);
    }
  if (targetBuilding) PlayRandomCrashSound(targetBuilding->transform().position());
  MissionBridge::PlayExplosionHaptic();
}

// ---- end screen ---------------------------------------------------------------------------------

void DroneController::ShowCoinsLine() {
  SetLabel(achievementText, std::string(kCoinsLinePrefix) +
                                MissionBridge::ToPersianNumber(std::to_string(currentMatchEarnedCoins)) +
                                kCoinsLineSuffix);
  // Hidden after a match without coins, since a fifth of nothing would be no bonus.
  SetActive(doubleRewardButton, currentMatchEarnedCoins > 0);
}

void DroneController::ShowVictoryUI() {
  SetActive(endGamePanel, true);
  SetLabel(endTitleText, kVictoryTitle);
  SetLabel(reasonText, kVictoryReason);
  // Kept beside the label because WriteEndState reports this copy rather than the label's text.
  endReason_ = kVictoryReason;
  ShowCoinsLine();
  SetActive(reviveButtonObj, false);
  SetActive(restartButton, false);
  SetActive(nextLevelButton, true);
  SetActive(victoryParticles, true);
}

// Gives rank points but no coins, so the total in ShowCoinsLine stays what was earned before the
// defeat. Revive and restart are offered in place of the next level.
void DroneController::ShowDefeatUI(const std::string& reasonMessage) {
  EarnReward(0, kDefeatRank);
  missionResult_ = "lost";
  SetActive(endGamePanel, true);
  SetLabel(endTitleText, kDefeatTitle);
  endReason_ = std::string(kDefeatReasonPrefix) + reasonMessage;
  SetLabel(reasonText, endReason_);
  ShowCoinsLine();
  SetActive(reviveButtonObj, true);
  // The price comes from the rewind, whose ReviveWithDiamonds is what the button calls.
  SetLabel(reviveCostText, MissionBridge::ToPersianNumber(std::to_string(rewind_->ReviveCost())));
  SetActive(restartButton, true);
  SetActive(nextLevelButton, false);
  SetActive(victoryParticles, false);
}

// ---- rewarded video bonus -------------------------------------------------------------------------

void DroneController::WatchAdForExtraReward() {
  SetLabel(achievementText, PersianTextEngine::Fix(kRequestingVideoText));
  // Checked before the button is disabled, so a player without a connection can tap again straight
  // away.
  if (!engine::Network::Of(engine()).IsReachable()) {
    SetLabel(achievementText, PersianTextEngine::Fix(kNoInternetText));
    return;
  }
  if (currentMatchEarnedCoins <= 0) return;
  // Blocks a second request while the first is open; failure or the delayed reset enables the
  // button again, and success hides it.
  if (doubleRewardButton) doubleRewardButton->interactable = false;
  if (AdManager* ads = AdManager::Instance()) {
    engine::Ref<DroneController> self = this;
    // On true the rest is left to the two callbacks; on false the code falls through to the
    // message and the reset after 5 s, the same number that the label shows.
    if (ads->ShowRewardedAd(
            [self] {
              if (self) self->OnAdRewardSuccess();
            },
            [self] {
              if (self) self->OnAdRewardFailed();
            }))
      return;
    SetLabel(achievementText,
             PersianTextEngine::FixAround(kVideoLoadingPrefix, MissionBridge::ToPersianNumber("5"),
                                          kVideoLoadingSuffix));
    StartRoutine(ResetDoubleRewardAfter(5));
    return;
  }
  SetLabel(achievementText, PersianTextEngine::Fix(kNoAdSystemText));
  StartRoutine(ResetDoubleRewardAfter(3));
}

engine::Routine DroneController::ResetDoubleRewardAfter(float delay) {
  co_await engine::Seconds(delay);
  ResetDoubleRewardButtonState();
}

void DroneController::OnAdRewardSuccess() {
  // Paid straight into the save and not through EarnReward, so currentMatchEarnedCoins stays the
  // level's own earnings.
  if (SaveManager* save = SaveManager::Instance()) save->AddCoins(VideoBonus(currentMatchEarnedCoins));
  // The 20 is the percentage that VideoBonus applies; the two have to change together.
  SetLabel(achievementText,
           PersianTextEngine::FixAround(kBonusGrantedPrefix, MissionBridge::ToPersianNumber("20"),
                                        kBonusGrantedSuffix));
  SetActive(doubleRewardButton, false);
}

void DroneController::OnAdRewardFailed() { ResetDoubleRewardButtonState(); }

void DroneController::ResetDoubleRewardButtonState() {
  if (doubleRewardButton) doubleRewardButton->interactable = true;
  SetLabel(achievementText,
           PersianTextEngine::FixAround(
               kLevelWagePrefix, MissionBridge::ToPersianNumber(std::to_string(currentMatchEarnedCoins)),
               kLevelWageSuffix));
}

// ---- dodges -----------------------------------------------------------------------------------------

void DroneController::RegisterDodge(Vec3 missilePos) {
  // Only a drone still under the player's hand dodges: nothing is paid in the fall of an empty
  // tank or after the drone is lost.
  if (state() != GS::Boosting && state() != GS::Flying && state() != GS::Orbiting) return;
  EarnReward(kDodgeCoins, kDodgeRank);
  // In the drone's own space a negative x is its left side, whatever way it is heading; exactly 0
  // counts as right.
  const bool left = transform().InverseTransformPoint(missilePos).x < 0;
  hud_->FlashDodge(left, kDodgeText);
}

// ---- state dump ---------------------------------------------------------------------------------

void DroneController::WriteEndState(engine::JsonWriter& w) {
  w.BeginObject();
  const bool shown = endGamePanel && endGamePanel->activeInHierarchy();
  w.Field("shown", shown);
  if (shown && endTitleText)
    w.Field("title", endTitleText->text());
  else
    w.Key("title").Null();
  // endReason_ keeps its text when the panel is hidden, so it is written out only while the panel
  // is shown.
  if (shown)
    w.Field("reason", endReason_);
  else
    w.Key("reason").Null();
  w.EndObject();
}

}  // namespace game
