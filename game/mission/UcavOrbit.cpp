/*
 * Flies the main camera in a circle around the target area, lets the player drag the aim point and
 * launches missiles at it. EnterOrbitState sets the centre, the aim and the list of targets;
 * OrbitingState then moves the camera on each call, and FireUCAVMissile works from the camera's
 * position and the aim point it left. The inventory filled by LoadUCAVInventory and the list of
 * missiles in flight decide, together with the targets, whether the mission can still be won.
 */
#include "game/mission/UcavOrbit.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/feedback/HapticManager.h"
#include "game/mission/MissionBridge.h"
#include "game/mission/MissionHud.h"
#include "game/mission/drones/PlayerMissile.h"
#include "game/world/FinalTarget.h"

namespace game {

using engine::Vec3;

const char* const UcavOrbit::kOutOfMissilesReason =
    "\uFE95\uFE8E\uFEE4\uFEEC\uFEE3 \uFEE5\uFE8E\uFBFE\uFE8E\uFB58 \uFEDE\uFBFF\uFEDF\uFEA9 "
    "\uFEEA\uFE91\n!\uFEAA\uFEE7\uFE8E\uFEE3 \uFEE2\uFEDF\uFE8E\uFEB3 \uFEE6\uFEE4\uFEB7\uFEA9 "
    "\uFEE9\uFE8E\uFB95\uFBFE\uFE8E\uFB58";

namespace {
constexpr float kAimDragRate = -120;  // aim units per axis unit per second, against the finger
// A full circle takes 72 s.
constexpr float kOrbitDegreesPerSecond = 5;
constexpr float kCameraFollowRate = 4;
constexpr float kCameraTurnRate = 8;
constexpr float kLaunchDrop = 5;      // missiles leave from under the camera
constexpr int kMissileChallenge = 5;  // daily challenge kind: a missile fired
// Refilled by each LoadUCAVInventory and never written to the save, unlike the purchased ones.
constexpr int32_t kFreeNormalMissiles = 6;

// The horizontal part of v, normalised; zero when it has (almost) none.
Vec3 Flat(Vec3 v) {
  v.y = 0;
  const float len = glm::length(v);
  // The zero result avoids dividing by a vanishing length. A camera looking level has a vertical
  // up axis, so its flat part is zero and a vertical drag moves nothing.
  return len <= 0.00001f ? Vec3(0) : v / len;
}
}  // namespace

void UcavOrbit::Reflect(engine::TypeBuilder<UcavOrbit>& t) {
  t.Field("ucavOrbitRadius", &UcavOrbit::ucavOrbitRadius)
      .Field("ucavOrbitHeight", &UcavOrbit::ucavOrbitHeight)
      .Field("normalMissilePrefab", &UcavOrbit::normalMissilePrefab)
      .Field("premiumMissilePrefab", &UcavOrbit::premiumMissilePrefab);
}

void UcavOrbit::Bind(MissionHud& hud, std::function<engine::Camera*()> mainCamera,
                     std::function<bool()> pointerOverUI, std::function<void()> missilesChanged) {
  hud_ = &hud;
  mainCamera_ = std::move(mainCamera);
  pointerOverUI_ = std::move(pointerOverUI);
  missilesChanged_ = std::move(missilesChanged);
}

// Needs the HUD from Bind; the two buttons differ just in the flag they pass on.
void UcavOrbit::BindButtons() {
  if (!hud_) return;
  if (engine::Button* b = hud_->ucav.normalFireButton.get())
    b->onClick.AddListener([this] { FireUCAVMissile(false); });
  if (engine::Button* b = hud_->ucav.premiumFireButton.get())
    b->onClick.AddListener([this] { FireUCAVMissile(true); });
}

void UcavOrbit::WriteState(engine::JsonWriter& w) const {
  w.Field("orbitAngle", orbitAngle_);
  w.Key("ucavLookPoint")
      .BeginArray()
      .Number(ucavLookPoint_.x)
      .Number(ucavLookPoint_.y)
      .Number(ucavLookPoint_.z);
  w.EndArray();
  w.Field("freeNormalMissiles", inventory_.freeNormal);
  w.Field("purchasedNormalMissiles", inventory_.purchasedNormal);
  w.Field("purchasedPremiumMissiles", inventory_.purchasedPremium);
}

void UcavOrbit::LoadUCAVInventory() {
  inventory_.freeNormal = kFreeNormalMissiles;
  inventory_.purchasedNormal = MissionBridge::GetInt("Inventory", "NormalMissileAmmo", 0);
  inventory_.purchasedPremium = MissionBridge::GetInt("Inventory", "PremiumMissileAmmo", 0);
}

void UcavOrbit::EnterOrbitState(Vec3 targetCenter) {
  // The targets left to strike, kept for the orbit: its check for a mission its missiles can no
  // longer win reads this list, not the scene.
  orbitTargets_.clear();
  for (FinalTarget* t : engine().FindObjectsOfType<FinalTarget>())
    if (!t->isTargetHit) {
      t->ShowHealthBar();
      orbitTargets_.emplace_back(t);
    }
  // The aim starts on the centre, and drags add horizontal steps only, so it stays at the centre's
  // height.
  orbitCenterPoint_ = ucavLookPoint_ = targetCenter;
  orbitAngle_ = 0;
  // A finger already down when the orbit begins does not aim until it is lifted and pressed again.
  aimPressOffUI_ = false;
}

void UcavOrbit::OrbitingState() {
  engine::Camera* cam = mainCamera_ ? mainCamera_() : nullptr;
  if (!cam) return;
  const float dt = time().deltaTime;
  engine::Transform& ct = cam->transform();
  const engine::Input& in = input();

  // Decided once, at the press: a drag that began on a button never aims, even after sliding off
  // it, and one that began beside the buttons keeps aiming when it crosses them.
  if (in.GetMouseButtonDown(0)) aimPressOffUI_ = !(pointerOverUI_ && pointerOverUI_());
  if (in.GetMouseButton(0) && aimPressOffUI_) {
    const float dx = in.GetAxis("Mouse X") * kAimDragRate * dt;
    const float dy = in.GetAxis("Mouse Y") * kAimDragRate * dt;
    ucavLookPoint_ += Flat(ct.right()) * dx + Flat(ct.up()) * dy;
    const Vec3 off = ucavLookPoint_ - orbitCenterPoint_;
    const float len = glm::length(off);
    // Pulls the aim back onto the limit along its own direction: at twice the allowed distance the
    // offset is halved.
    if (len > kMaxAimDistance) ucavLookPoint_ = orbitCenterPoint_ + off * (kMaxAimDistance / len);
  }

  orbitAngle_ += kOrbitDegreesPerSecond * dt;
  const float a = glm::radians(orbitAngle_);
  // Angle 0 puts the goal on the +z side of the centre, 90 degrees on the +x side, both at
  // ucavOrbitHeight above it.
  const Vec3 goal =
      orbitCenterPoint_ + Vec3(std::sin(a) * ucavOrbitRadius, ucavOrbitHeight, std::cos(a) * ucavOrbitRadius);
  const Vec3 p = ct.position();
  // Covers a share of the remaining gap, about 0.067 at 60 frames a second, so the camera glides
  // in from wherever it was. The clamp keeps a frame longer than 0.25 s from overshooting the
  // goal.
  ct.SetPosition(p + (goal - p) * engine::Clamp(kCameraFollowRate * dt, 0.0f, 1.0f));
  const Vec3 look = ucavLookPoint_ - ct.position();
  // An aim point right at the camera gives no direction to turn to, so the old rotation stays.
  if (glm::dot(look, look) > 1e-8f)
    ct.SetRotation(engine::Slerp(ct.rotation(), engine::LookRotation(look), kCameraTurnRate * dt));
}

// True only when the stock is empty, no missile is still flying and a target remains. The flying
// ones count because the last shot may yet strike; with no target left standing the answer is
// false, however empty the stock.
bool UcavOrbit::OutOfMissilesWithTargetStanding() const {
  if (inventory_.Total() > 0) return false;
  for (const engine::Ref<PlayerMissile>& m : missilesInFlight_)
    if (const PlayerMissile* missile = m.get(); missile && missile->isActiveAndEnabled()) return false;
  for (const engine::Ref<FinalTarget>& ref : orbitTargets_) {
    const FinalTarget* t = ref.get();
    if (t && t->isActiveAndEnabled() && !t->IsDestroyRequested() && !t->isTargetHit) return true;
  }
  return false;
}

// Normal shots use the free missiles before the purchased ones, so the saved count drops only from
// the seventh shot on. An empty stock returns before the haptic, the save and the challenge
// progress.
void UcavOrbit::FireUCAVMissile(bool isPremium) {
  if (isPremium) {
    if (inventory_.purchasedPremium <= 0) return;
    --inventory_.purchasedPremium;
    MissionBridge::SetInt("Inventory", "PremiumMissileAmmo", inventory_.purchasedPremium);
  } else if (inventory_.freeNormal > 0) {
    --inventory_.freeNormal;
  } else if (inventory_.purchasedNormal > 0) {
    --inventory_.purchasedNormal;
    MissionBridge::SetInt("Inventory", "NormalMissileAmmo", inventory_.purchasedNormal);
  } else {
    return;
  }
  if (HapticManager* h = HapticManager::Instance()) h->PlayMissileFireHaptic();
  MissionBridge::SaveDb();
  // Told after the counts have changed, so a listener that reads the inventory sees what is left.
  if (missilesChanged_) missilesChanged_();
  MissionBridge::AddChallengeProgress(kMissileChallenge, 1);

  const engine::TemplateRef& ref = isPremium ? premiumMissilePrefab : normalMissilePrefab;
  const engine::GameObject* proto = ref.path.empty() ? nullptr : ref.get();
  const engine::Camera* cam = mainCamera_ ? mainCamera_() : nullptr;
  if (!proto || !cam) return;
  // With the camera at height 50 the missile starts at 45.
  const Vec3 at = cam->transform().position() - engine::axis::kUp * kLaunchDrop;
  engine::GameObject* missile = engine().Instantiate(*proto, at, engine::Quat(1, 0, 0, 0));
  if (auto* m = missile->GetComponent<PlayerMissile>()) {
    m->Launch(ucavLookPoint_);
    // Forgets missiles that no longer exist, so the list does not grow with each shot of a long
    // orbit.
    std::erase_if(missilesInFlight_, [](const engine::Ref<PlayerMissile>& r) { return !r; });
    missilesInFlight_.emplace_back(m);
  }
}

}  // namespace game
