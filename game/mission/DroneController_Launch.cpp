// From the play tab to free flight: the tap that starts a mission, the launch preparation and the
// three launch runs (booster on the rail, runway roll, vertical climb).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"
#include "game/text/PersianTextEngine.h"

namespace game {

using engine::GameObject;
using engine::Lerp;
using engine::Vec3;
using GS = DroneController::GameState;

void DroneController::PlayTabSelectedState() {
  hud_->BlinkTapToStart();
  if (!input().GetMouseButtonDown(0) || MissionBridge::IsCinematicIntroActive() || IsPointerOverUI()) return;

  if (!hasConsumedEnergy) {
    // A refusal leaves everything as it was: the next tap tries again.
    if (std::optional<bool> paid = MissionBridge::UseEnergy(); paid && !*paid) return;
    hasConsumedEnergy = true;
  }
  MissionBridge::AddChallengeProgress(0, 1);

  hud_->RaiseSiren();
  hud_->SetSirenLit(false);
  MissionBridge::LevelInfoHideJuicy();

  if (isCurrentDroneUCAV && ucavRunwayStartPoint) {
    transform().SetPositionAndRotation(ucavRunwayStartPoint->transform().position(),
                                       ucavRunwayStartPoint->transform().rotation());
    startPosition = transform().position();
    currentForwardSpeed = 0;
  }

  hud_->ShowHoldToFly(isCurrentDroneUCAV || isCurrentDroneQuadcopter);
  flow_.ChangeTo(GS::LaunchPrep);
  MissionBridge::FadeBlur(0, 0.3f);
  MissionBridge::FadeToRadioEffect();
  MissionBridge::PlaySound(launchPrepSound);
  MissionBridge::MenuShowLaunchPrepUI();
}

void DroneController::LaunchPrepState() {
  hud_->BlinkHoldToFly();
  if (!input().GetMouseButtonDown(0) || IsPointerOverUI()) return;

  flow_.ChangeTo(GS::Boosting);
  MissionBridge::FadeBlur(0, 0.1f);

  const bool kamikaze = !isCurrentDroneUCAV && !isCurrentDroneQuadcopter;

  if (isCurrentDroneUCAV) {
    MissionBridge::FadeToNormalMusic();
    if (!engineAudioSource->isPlaying() && engineAudioSource->clip) engineAudioSource->Play();
    // The UCAV's mission has no defence fire.
    MissionBridge::ClearAllActiveMissiles();
    MissionBridge::PauseDefense();
  } else {
    if (kamikaze && jetBoosterVFX) jetBoosterVFX->Play();
    if (boosterAudioSource->clip) boosterAudioSource->Play();
    MissionBridge::ResumeDefense();
  }
  MissionBridge::MenuHideAllUIForLaunch();
}

void DroneController::BoostingState() {
  const float dt = time().deltaTime;
  engine::Transform& tr = transform();

  if (isCurrentDroneUCAV) {
    // Runway roll: accelerate, rotate nose-up past half speed, climb.
    currentForwardSpeed = Lerp(currentForwardSpeed, baseForwardSpeed, 0.9f * dt);
    tr.Translate(engine::axis::kForward * (currentForwardSpeed * dt), engine::Space::Self);
    UpdateSpeedometer();
    const float r = baseForwardSpeed != 0 ? currentForwardSpeed / baseForwardSpeed : 0;
    float pitch = 0, climb = 0;
    if (r > 0.5f) {
      const float t = engine::Clamp((r - 0.5f) / 0.4f, 0.0f, 1.0f);
      pitch = Lerp(0.0f, -15.0f, t);
      climb = Lerp(0.0f, 0.35f * currentForwardSpeed, t);
    }
    const float yaw = tr.eulerAngles().y;
    tr.SetRotation(engine::Lerp(tr.rotation(), engine::Euler(pitch, yaw, 0), 2.5f * dt));
    tr.SetPosition(tr.position() + engine::axis::kUp * (climb * dt));
    if (tr.position().y >= startPosition.y + 15) flow_.ChangeTo(GS::Flying);
    return;
  }

  if (isCurrentDroneQuadcopter) {
    hud_->BlinkInstruction();
    const float h = tr.position().y;
    const float t = engine::Clamp((h - startPosition.y) * 0.125f, 0.0f, 1.0f);
    tr.SetPosition(tr.position() + engine::axis::kUp * (Lerp(12.0f, 2.0f, t) * dt));
    const float yaw = tr.eulerAngles().y;
    tr.SetRotation(engine::Lerp(tr.rotation(), engine::Euler(0, yaw, 0), 3 * dt));
    currentForwardSpeed = Lerp(0.0f, 0.6f * baseForwardSpeed, t);
    tr.SetPosition(tr.position() + engine::axis::kForward * (currentForwardSpeed * dt));
    // Judged on the height before this frame's climb.
    if (h >= startPosition.y + 8 - 0.2f) {
      flow_.ChangeTo(GS::Flying);
      // The finger that launched it (off the UI) steers on while it is held.
      startTouchPosition = currentTouchPosition = input().mousePosition();
      isTouching = input().GetMouseButton(0);
    }
    return;
  }

  // Kamikaze: the booster pushes the drone along the rail while the finger is held.
  hud_->BlinkInstruction();
  currentBoostTimer -= dt;
  hud_->SetBoostValue(currentBoostTimer);
  currentForwardSpeed = Lerp(baseForwardSpeed, maxBoostSpeed, 1 - currentBoostTimer / maxBoostTime);
  tr.Translate(engine::axis::kForward * (currentForwardSpeed * dt), engine::Space::Self);
  UpdateSpeedometer();

  if (!isOffRail) {
    if (engine::Distance(startPosition, tr.position()) < railLength) {
      if (launcherSled)
        launcherSled->transform().Translate(engine::axis::kForward * (currentForwardSpeed * dt),
                                            engine::Space::Self);
    } else {
      isOffRail = true;
    }
  }

  if (input().GetMouseButtonUp(0)) DetachBooster();
  if (state() == GS::Boosting && currentBoostTimer <= 0) {
    if (IsTutorialLevel())
      RestartLevel();
    else
      ExplodeDrone(kBoosterBurnOutReason);
  }
}

void DroneController::DetachBooster() {
  flow_.ChangeTo(GS::Flying);

  if (jetBoosterVFX) jetBoosterVFX->Stop(false);
  boosterAudioSource->Stop();

  if (GameObject* booster = jetBooster.get()) {
    const Vec3 forward = transform().forward();
    const Vec3 up = transform().up();
    booster->transform().SetParent(nullptr, true);
    lastDetachedBooster = booster;
    jetBooster.reset();
    // A volume so the thrown booster tumbles onto the ground instead of falling through it.
    if (!booster->GetComponentInChildren<engine::Collider>(true))
      booster->AddComponent<engine::SphereCollider>()->radius = 0.4f;
    auto* body = booster->GetComponent<engine::Rigidbody>();
    if (!body) body = booster->AddComponent<engine::Rigidbody>();
    body->isKinematic = false;
    body->useGravity = true;
    body->mass = 5;
    body->AddForce(-10.0f * forward - 5.0f * up, engine::ForceMode::Impulse);
    body->AddTorque(random().InsideUnitSphere() * 10.0f, engine::ForceMode::Impulse);
    engine().Destroy(booster, 5);
  }

  // The booster goes when the finger lifts: nothing steers until the next press off the UI.
  startTouchPosition = currentTouchPosition = input().mousePosition();
  isTouching = input().GetMouseButton(0);
}

void DroneController::CancelLaunchPrep() {
  hud_->ShowTapToStart();
  flow_.ChangeTo(GS::PlayTabSelected);
  MissionBridge::FadeToNormalMusic();
  MissionBridge::MenuRestoreBottomTabsUI();
  MissionBridge::LevelInfoShowJuicy();
  MissionBridge::TransitionBlur(15, 10, 3, 1, 0.5f);
}

}  // namespace game
