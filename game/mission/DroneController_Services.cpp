// Services run every frame after the state's handler, in every state: propellers and blur discs,
// the exhaust, the engine sound, the missile alarm, wing trails and the forward sweep that catches
// obstacles a physics step would jump over at boost speed.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"
#include "game/world/DefenseManager.h"
#include "game/world/MissileBehavior.h"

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
  const GS s = state();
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

  if (engine::ParticleSystem* exhaust = mainEngineVFX) {
    if (s == GS::Flying || s == GS::Orbiting) {
      const float r = engine::Clamp01(std::max(speedRatio, 0.2f));
      exhaust->emissionRate = 20 + 130 * r;
      exhaust->startSpeed = 5 + 25 * r;
      if (!exhaust->isEmitting()) exhaust->Play();
    } else if (exhaust->isEmitting()) {
      exhaust->Stop(true);
    }
  }
}

void DroneController::ModulateEngineSound() {
  engine::AudioSource* source = engineAudioSource;
  if (!source) return;
  if (IsOneOf(state(), {GS::Boosting, GS::Flying, GS::Orbiting, GS::OutOfFuel})) {
    const float r = engine::Clamp01(maxBoostSpeed != 0 ? currentForwardSpeed / maxBoostSpeed : 0);
    if (!source->isPlaying() && source->clip) source->Play();
    source->volume = 0.5f + 0.5f * r;
    source->pitch = 0.9f + 0.5f * r;
  } else if (source->isPlaying() && state() != GS::Paused) {
    // While paused the engine sound is held (paused), not stopped, so it resumes where it was.
    source->Stop();
  }
}

void DroneController::HandleWarnings() {
  if (rewind_->IsRewinding()) return;
  bool alarm = false;
  if (!IsTutorialLevel()) {
    // The defence's own list of the missiles in the air: no walk over the scene.
    bool danger = false;
    const DefenseManager* defense = DefenseManager::Instance();
    if (defense && IsOneOf(state(), {GS::Boosting, GS::Flying, GS::Orbiting})) {
      const Vec3 from = transform().position();
      const float limit2 = warningDistance * warningDistance;
      for (const MissileBehavior* missile : defense->LiveMissiles()) {
        const GameObject& go = missile->gameObject();
        if (!go.activeInHierarchy() || !go.CompareTag("Missile")) continue;
        const Vec3 d = go.transform().position() - from;
        if (glm::dot(d, d) < limit2) {
          danger = true;
          break;
        }
      }
    }
    alarm = state() == GS::OutOfFuel || ((danger || hitCount == 1 || hitCount == 2) &&
                                         IsOneOf(state(), {GS::Boosting, GS::Flying, GS::Orbiting}));
  }

  engine::AudioSource* beep = warningAudioSource;
  if (alarm) {
    if (beep && !beep->isPlaying() && beep->clip) beep->Play();
    hud_->RaiseSiren();
    hud_->SetSirenLit(engine::PingPong(static_cast<float>(time().unscaledTime) * 8.0f, 1.0f) > 0.5f);
  } else {
    if (beep && beep->isPlaying()) beep->Stop();
    hud_->SetSirenLit(false);
  }
}

void DroneController::ManageWingTrails() {
  const bool on = IsOneOf(state(), {GS::Boosting, GS::Flying, GS::Orbiting, GS::OutOfFuel});
  for (engine::ParticleSystem* trail : {leftWingTrail.get(), rightWingTrail.get()}) {
    if (!trail) continue;
    const bool playing = trail->isEmitting();
    if (on && !playing)
      trail->Play();
    else if (!on && playing)
      trail->Stop(false);
  }
}

void DroneController::AntiTunnelingCheck() {
  if (!IsOneOf(state(), {GS::Boosting, GS::Flying, GS::OutOfFuel})) return;
  const engine::Transform& tr = transform();
  const Vec3 forward = tr.forward();
  if (GameObject* hit = FirstObstacleAlong(tr.position() + forward * 1.5f, 1.5f, forward,
                                           currentForwardSpeed * time().deltaTime + 2))
    HandleObstacleCollision(*hit);
}

GameObject* DroneController::FirstObstacleAlong(Vec3 origin, float radius, Vec3 direction, float distance) {
  auto* world = engine().GetSystem<engine::PhysicsWorld>();
  if (!world) return nullptr;
  sweepHits_.clear();
  world->SphereCastAll(origin, radius, direction, sweepHits_, distance);  // nearest first
  const engine::Transform& tr = transform();
  for (const engine::RaycastHit& h : sweepHits_) {
    GameObject* hit = h.gameObject();
    if (!hit || hit->transform().IsChildOf(tr) || IgnoredByContacts(*hit)) continue;
    // Flying, the ground is the hit zones' to report, and it must not hide an obstacle behind it
    // (low flight into a wall); in the fall it is what ends the fall.
    if (hit->CompareTag("Ground") && state() != GS::OutOfFuel) continue;
    return hit;
  }
  return nullptr;
}

bool DroneController::IgnoredByContacts(const GameObject& other) {
  return other.CompareTag("UCAVTrigger") || other.CompareTag("Missile") || other.CompareTag("Player");
}

}  // namespace game
