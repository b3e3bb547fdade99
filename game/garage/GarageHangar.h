#pragma once
// The hangar the garage shows its drones in, away from the launch site: while the garage is open
// and the drone waits in the menu, the drone stands on the hangar's display point (the follow
// camera orbits it there); when the garage closes it goes back onto its start point.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace game {

class DroneController;

class GarageHangar : public engine::Component, public engine::SingleInstance<GarageHangar> {
 public:
  // Found at start when unset.
  engine::Ref<DroneController> drone;
  // Where the drone stands in the hangar (its position and rotation).
  engine::Ref<engine::GameObject> displayPoint;

  static void Reflect(engine::TypeBuilder<GarageHangar>& t);

  void Awake() override;
  void Start() override;
  void Update() override;

  // Puts the drone on the display point when the garage shows it, or back on its start point when
  // it no longer does. Called each frame, and by the garage right after it spawns a model.
  void PlaceDrone();
  bool IsDroneParked() const { return parked_; }

 private:
  bool parked_ = false;
};

}  // namespace game
