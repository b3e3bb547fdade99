// Services run every frame after the state's handler, in every state (the drone rig's parts aside):
// the missile alarm and the forward sweep that catches obstacles a physics step would jump over at
// boost speed.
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
