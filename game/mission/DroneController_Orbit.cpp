// The UCAV's fight: past its level's orbit point it becomes a sensor circling the target area; the
// main camera flies the circle and looks at the aim point, which the player drags over the ground
// against the finger, and the two fire buttons launch normal and premium missiles at it. Spent
// missiles with a target still standing lose the mission, once the last missile has burst.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/feedback/HapticManager.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"
#include "game/mission/drones/PlayerMissile.h"
#include "game/world/FinalTarget.h"

namespace game {

using engine::Vec3;
using GS = DroneController::GameState;

const char* const DroneController::kOutOfMissilesReason =
    "\uFE95\uFE8E\uFEE4\uFEEC\uFEE3 \uFEE5\uFE8E\uFBFE\uFE8E\uFB58 \uFEDE\uFBFF\uFEDF\uFEA9 "
    "\uFEEA\uFE91\n!\uFEAA\uFEE7\uFE8E\uFEE3 \uFEE2\uFEDF\uFE8E\uFEB3 \uFEE6\uFEE4\uFEB7\uFEA9 "
    "\uFEE9\uFE8E\uFB95\uFBFE\uFE8E\uFB58";

namespace {
constexpr float kAimDragRate = -120;  // aim units per axis unit per second, against the finger
constexpr float kOrbitDegreesPerSecond = 5;
constexpr float kCameraFollowRate = 4;
constexpr float kCameraTurnRate = 8;
constexpr float kLaunchDrop = 5;      // missiles leave from under the camera
constexpr int kMissileChallenge = 5;  // daily challenge kind: a missile fired

// The horizontal part of v, normalised; zero when it has (almost) none.
Vec3 Flat(Vec3 v) {
  v.y = 0;
  const float len = glm::length(v);
  return len <= 0.00001f ? Vec3(0) : v / len;
}
}  // namespace

void DroneController::EnterOrbitState(Vec3 targetCenter) {
  flow_.ChangeTo(GS::Orbiting);
  // The targets left to strike, kept for the orbit: its check for a mission its missiles can no
  // longer win reads this list, not the scene.
  orbitTargets_.clear();
  for (FinalTarget* t : engine().FindObjectsOfType<FinalTarget>())
    if (!t->isTargetHit) {
      t->ShowHealthBar();
      orbitTargets_.emplace_back(t);
    }
  MissionBridge::PauseDefense();
  MissionBridge::ClearAllActiveMissiles();
  HideCurrentBody();
  if (jetBoosterVFX) jetBoosterVFX->Stop(true);
  if (cameraFollow) cameraFollow->SetEnabled(false);
  orbitCenterPoint = ucavLookPoint = targetCenter;
  orbitAngle = 0;
  aimPressOffUI_ = false;
}

void DroneController::OrbitingState() {
  engine::Camera* cam = MainCamera();
  if (!cam) return;
  const float dt = time().deltaTime;
  engine::Transform& ct = cam->transform();
  const engine::Input& in = input();

  if (in.GetMouseButtonDown(0)) aimPressOffUI_ = !IsPointerOverUI();
  if (in.GetMouseButton(0) && aimPressOffUI_) {
    const float dx = in.GetAxis("Mouse X") * kAimDragRate * dt;
    const float dy = in.GetAxis("Mouse Y") * kAimDragRate * dt;
    ucavLookPoint += Flat(ct.right()) * dx + Flat(ct.up()) * dy;
    const Vec3 off = ucavLookPoint - orbitCenterPoint;
    const float len = glm::length(off);
    if (len > kMaxAimDistance) ucavLookPoint = orbitCenterPoint + off * (kMaxAimDistance / len);
  }

  orbitAngle += kOrbitDegreesPerSecond * dt;
  const float a = glm::radians(orbitAngle);
  const Vec3 goal =
      orbitCenterPoint + Vec3(std::sin(a) * ucavOrbitRadius, ucavOrbitHeight, std::cos(a) * ucavOrbitRadius);
  const Vec3 p = ct.position();
  ct.SetPosition(p + (goal - p) * engine::Clamp(kCameraFollowRate * dt, 0.0f, 1.0f));
  const Vec3 look = ucavLookPoint - ct.position();
  if (glm::dot(look, look) > 1e-8f)
    ct.SetRotation(engine::Slerp(ct.rotation(), engine::LookRotation(look), kCameraTurnRate * dt));

  ConsumeFuel();
  if (state() != GS::Orbiting) return;

  if (freeNormalMissiles + purchasedNormalMissiles + purchasedPremiumMissiles > 0) return;
  for (const engine::Ref<PlayerMissile>& m : missilesInFlight_)
    if (const PlayerMissile* missile = m.get(); missile && missile->isActiveAndEnabled()) return;
  for (const engine::Ref<FinalTarget>& ref : orbitTargets_) {
    const FinalTarget* t = ref.get();
    if (t && t->isActiveAndEnabled() && !t->IsDestroyRequested() && !t->isTargetHit) {
      ExplodeDrone(kOutOfMissilesReason);
      return;
    }
  }
}

void DroneController::FireUCAVMissile(bool isPremium) {
  if (isPremium) {
    if (purchasedPremiumMissiles <= 0) return;
    --purchasedPremiumMissiles;
    MissionBridge::SetInt("Inventory", "PremiumMissileAmmo", purchasedPremiumMissiles);
  } else if (freeNormalMissiles > 0) {
    --freeNormalMissiles;
  } else if (purchasedNormalMissiles > 0) {
    --purchasedNormalMissiles;
    MissionBridge::SetInt("Inventory", "NormalMissileAmmo", purchasedNormalMissiles);
  } else {
    return;
  }
  if (HapticManager* h = HapticManager::Instance()) h->PlayMissileFireHaptic();
  MissionBridge::SaveDb();
  ManageUIButtons();
  MissionBridge::AddChallengeProgress(kMissileChallenge, 1);

  const engine::TemplateRef& ref = isPremium ? premiumMissilePrefab : normalMissilePrefab;
  const engine::GameObject* proto = ref.path.empty() ? nullptr : ref.get();
  const engine::Camera* cam = MainCamera();
  if (!proto || !cam) return;
  const Vec3 at = cam->transform().position() - engine::axis::kUp * kLaunchDrop;
  engine::GameObject* missile = engine().Instantiate(*proto, at, engine::Quat(1, 0, 0, 0));
  if (auto* m = missile->GetComponent<PlayerMissile>()) {
    m->Launch(ucavLookPoint);
    std::erase_if(missilesInFlight_, [](const engine::Ref<PlayerMissile>& r) { return !r; });
    missilesInFlight_.emplace_back(m);
  }
}

}  // namespace game
