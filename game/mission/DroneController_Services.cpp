// Services run every frame after the state's handler, in every state: propellers and blur discs,
// the exhaust, the engine sound, the missile alarm, wing trails and the forward sweep that catches
// obstacles a physics step would jump over at boost speed.
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"

namespace game {

using engine::GameObject;
using engine::Vec3;
using GS = DroneController::GameState;

namespace {
bool IsOneOf(GS s, std::initializer_list<GS> set) {
  for (GS x : set)
    if (s == x) return true;
  return false;
}
}  // namespace

void DroneController::AnimatePropeller() {
  const float dt = time().deltaTime;
  const GS s = currentState;
  const float speedRatio = maxBoostSpeed != 0 ? currentForwardSpeed / maxBoostSpeed : 0;
  float spin = 0;
  if (IsOneOf(s, {GS::Boosting, GS::Flying, GS::Orbiting}))
    spin = propellerMaxSpeed * std::max(speedRatio, 0.2f);
  else if (s == GS::OutOfFuel)
    spin = 0.1f * propellerMaxSpeed;

  if (propeller) propeller->transform().Rotate(propellerAxis, spin * dt, engine::Space::Self);

  const bool discsOn = IsOneOf(s, {GS::Boosting, GS::Flying, GS::Orbiting, GS::OutOfFuel});
  auto spinDisc = [&](GameObject* disc) {
    if (!disc) return;
    SetActive(disc, discsOn);
    if (discsOn) disc->transform().Rotate(propellerBlurAxis, 0.3f * spin * dt, engine::Space::Self);
  };

  bool discsHandled = false;
  if (isCurrentDroneQuadcopter) {
    const float rotorSpin = (s == GS::Boosting || s == GS::Flying) ? 0.8f * propellerMaxSpeed : spin;
    for (auto& rotor : quadPropellers)
      if (rotor) rotor->transform().Rotate(propellerAxis, rotorSpin * dt, engine::Space::Self);
    if (!quadPropellerBlurQuads.empty()) {
      for (auto& disc : quadPropellerBlurQuads) spinDisc(disc);
      discsHandled = true;
    }
  }
  if (!discsHandled) spinDisc(propellerBlurQuad);

  if (mainEngineVFX) {
    if (s == GS::Flying || s == GS::Orbiting) {
      const float r = engine::Clamp01(std::max(speedRatio, 0.2f));
      MissionBridge::ParticleSetRateAndSpeed(mainEngineVFX, 20 + 130 * r, 5 + 25 * r);
      if (!MissionBridge::ParticleIsPlaying(mainEngineVFX)) MissionBridge::ParticlePlay(mainEngineVFX);
    } else if (MissionBridge::ParticleIsPlaying(mainEngineVFX)) {
      MissionBridge::ParticleStop(mainEngineVFX, true);
    }
  }
}

void DroneController::ModulateEngineSound() {
  if (!engineAudioSource) return;
  if (IsOneOf(currentState, {GS::Boosting, GS::Flying, GS::Orbiting, GS::OutOfFuel})) {
    const float r = engine::Clamp01(maxBoostSpeed != 0 ? currentForwardSpeed / maxBoostSpeed : 0);
    if (!MissionBridge::IsPlaying(engineAudioSource)) MissionBridge::Play(engineAudioSource);
    MissionBridge::SetVolumePitch(engineAudioSource, 0.5f + 0.5f * r, 0.9f + 0.5f * r);
  } else if (MissionBridge::IsPlaying(engineAudioSource) && currentState != GS::Paused) {
    // While paused the engine sound is held (paused), not stopped, so it resumes where it was.
    MissionBridge::Stop(engineAudioSource);
  }
}

void DroneController::HandleWarnings() {
  if (isRewinding) return;
  bool alarm = false;
  if (!IsTutorialLevel()) {
    // One pointer captured, so the visitor fits the function's inline storage: no allocation.
    struct Scan {
      Vec3 from;
      float limit2;
      bool danger;
    } scan{transform().position(), warningDistance * warningDistance, false};
    if (IsOneOf(currentState, {GS::Boosting, GS::Flying, GS::Orbiting})) {
      engine().ForEachObject([s = &scan](GameObject& go) {
        if (s->danger || !go.activeInHierarchy() || !go.CompareTag("Missile")) return;
        const Vec3 d = go.transform().position() - s->from;
        s->danger = glm::dot(d, d) < s->limit2;
      });
    }
    const bool danger = scan.danger;
    alarm =
        currentState == GS::OutOfFuel || ((danger || hitCount == 1 || hitCount == 2) &&
                                          IsOneOf(currentState, {GS::Boosting, GS::Flying, GS::Orbiting}));
  }

  if (alarm) {
    if (warningAudioSource && !MissionBridge::IsPlaying(warningAudioSource))
      MissionBridge::Play(warningAudioSource);
    if (warningSirenImage) {
      SetActive(warningSirenImage, true);
      const bool lit = engine::PingPong(static_cast<float>(time().unscaledTime) * 8.0f, 1.0f) > 0.5f;
      const std::string& sprite = lit ? sirenOnSprite : sirenOffSprite;
      if (sirenShown_ != sprite) {
        MissionBridge::SetImageSprite(warningSirenImage, sprite);
        sirenShown_ = sprite;
      }
    }
  } else {
    if (warningAudioSource && MissionBridge::IsPlaying(warningAudioSource))
      MissionBridge::Stop(warningAudioSource);
    if (warningSirenImage && warningSirenImage->activeSelf() && sirenShown_ != sirenOffSprite) {
      MissionBridge::SetImageSprite(warningSirenImage, sirenOffSprite);
      sirenShown_ = sirenOffSprite;
    }
  }
}

void DroneController::ManageWingTrails() {
  const bool on = IsOneOf(currentState, {GS::Boosting, GS::Flying, GS::Orbiting, GS::OutOfFuel});
  for (GameObject* trail : {leftWingTrail.get(), rightWingTrail.get()}) {
    if (!trail) continue;
    const bool playing = MissionBridge::ParticleIsPlaying(trail);
    if (on && !playing)
      MissionBridge::ParticlePlay(trail);
    else if (!on && playing)
      MissionBridge::ParticleStop(trail, false);
  }
}

void DroneController::AntiTunnelingCheck() {
  if (!IsOneOf(currentState, {GS::Boosting, GS::Flying, GS::OutOfFuel})) return;
  const engine::Transform& tr = transform();
  const Vec3 forward = tr.forward();
  sweepHits_.clear();
  MissionBridge::SphereCastAll(engine(), tr.position() + forward * 1.5f, 1.5f, forward,
                               currentForwardSpeed * time().deltaTime + 2, sweepHits_);
  for (GameObject* hit : sweepHits_) {
    if (!hit || hit->transform().IsChildOf(tr) || hit->CompareTag("Player")) continue;
    HandleObstacleCollision(*hit);
    break;
  }
}

}  // namespace game
