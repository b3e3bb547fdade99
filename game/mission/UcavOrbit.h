#pragma once
// The UCAV's fight: past its level's orbit point it becomes a sensor circling the target area; the
// main camera flies the circle and looks at the aim point, which the player drags over the ground
// against the finger, and the two fire buttons launch normal and premium missiles at it. A
// component of the mission object: the controller enters the orbit, runs its frame and asks it
// whether the missiles can still win the mission.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Camera;
class JsonWriter;
}  // namespace engine

namespace game {

class FinalTarget;
class MissionHud;
class PlayerMissile;

class UcavOrbit : public engine::Component {
 public:
  // The missiles left: six free normal ones each mission, then those bought (kept in the save).
  struct Inventory {
    int32_t freeNormal = 6;
    int32_t purchasedNormal = 0;
    int32_t purchasedPremium = 0;
    int32_t Normal() const { return freeNormal + purchasedNormal; }
    int32_t Total() const { return Normal() + purchasedPremium; }
  };

  static constexpr float kMaxAimDistance = 150;  // how far the drag takes the aim from the centre
  // Stored shaped, in visual order: shown as stored.
  static const char* const kOutOfMissilesReason;

  static void Reflect(engine::TypeBuilder<UcavOrbit>& t);

  // The HUD's fire buttons; the main camera, whether the pointer is over the UI, and who hears a
  // missile spent (the HUD's counts) come from the controller.
  void Bind(MissionHud& hud, std::function<engine::Camera*()> mainCamera, std::function<bool()> pointerOverUI,
            std::function<void()> missilesChanged);
  void BindButtons();

  void LoadUCAVInventory();
  // Starts circling targetCenter: the standing targets are kept, the aim starts at the centre.
  void EnterOrbitState(engine::Vec3 targetCenter);
  // One frame of the orbit: the aim drag and the camera's circle.
  void OrbitingState();
  void FireUCAVMissile(bool isPremium);
  // No missile left, none still flying, and a target still standing.
  bool OutOfMissilesWithTargetStanding() const;

  // The aim point, as a drag leaves it (the drag keeps it within kMaxAimDistance of the centre).
  void AimAt(engine::Vec3 point) { ucavLookPoint_ = point; }
  engine::Vec3 LookPoint() const { return ucavLookPoint_; }
  engine::Vec3 OrbitCenter() const { return orbitCenterPoint_; }
  float OrbitAngle() const { return orbitAngle_; }
  float OrbitRadius() const { return ucavOrbitRadius; }
  float OrbitHeight() const { return ucavOrbitHeight; }
  const Inventory& inventory() const { return inventory_; }
  void SetInventory(const Inventory& inventory) { inventory_ = inventory; }
  void WriteState(engine::JsonWriter& w) const;

 private:
  float ucavOrbitRadius = 60;
  float ucavOrbitHeight = 80;
  engine::TemplateRef normalMissilePrefab, premiumMissilePrefab;

  MissionHud* hud_ = nullptr;
  std::function<engine::Camera*()> mainCamera_;
  std::function<bool()> pointerOverUI_;
  std::function<void()> missilesChanged_;
  Inventory inventory_;
  float orbitAngle_ = 0;
  engine::Vec3 orbitCenterPoint_{0};
  engine::Vec3 ucavLookPoint_{0};
  bool aimPressOffUI_ = false;  // the held press began off the UI, so it drags the aim
  // The missiles fired and the targets the orbit circles.
  std::vector<engine::Ref<PlayerMissile>> missilesInFlight_;
  std::vector<engine::Ref<FinalTarget>> orbitTargets_;
};

}  // namespace game
