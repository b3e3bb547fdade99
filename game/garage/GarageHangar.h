#pragma once
// The hangar the garage shows its drones in, away from the launch site: while the garage is open
// and the drone waits in the menu, the drone stands on the hangar's display point (the follow
// camera orbits it there); when the garage closes it goes back onto its start point. The garage
// camera's pivot and orbit distance follow the model on display and the orbit's pitch, so that
// the whole model stays inside the open part of the garage panel whichever way the player turns it.
#include <cstdint>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class MeshRenderer;
class RectTransform;
}  // namespace engine

namespace game {

class CameraFollow;
class DroneController;

class GarageHangar : public engine::Component, public engine::SingleInstance<GarageHangar> {
 public:
  // Found at start when unset.
  engine::Ref<DroneController> drone;
  // Where the drone stands in the hangar (its position and rotation).
  engine::Ref<engine::GameObject> displayPoint;
  // The garage camera and the pivot it orbits (its garageOrbitTarget): the hangar puts the pivot
  // under the model on display and fits the camera's orbit distance to the model.
  engine::Ref<CameraFollow> orbitCamera;
  engine::Ref<engine::GameObject> orbitPivot;
  // The open part of the garage panel the model must stay inside: a rectangle on a panel that
  // fills the screen once it is in place (the panel's slide does not move the fit).
  engine::Ref<engine::RectTransform> modelFrame;
  // The fitted distance is no shorter than this, and keeps the camera inside the room: within
  // wallDistance of the hangar's middle sideways, under ceilingHeight above its floor.
  float minOrbitDistance = 4;
  float wallDistance = 13, ceilingHeight = 11;

  static void Reflect(engine::TypeBuilder<GarageHangar>& t);

  void Awake() override;
  void Start() override;
  void Update() override;

  // Puts the drone on the display point when the garage shows it, or back on its start point when
  // it no longer does. Called each frame, and by the garage right after it spawns a model.
  void PlaceDrone();
  bool IsDroneParked() const { return parked_; }

  // The orbit for the parked model seen from one pitch: the shortest distance at which the model
  // stays inside the frame at every yaw (the room's limit when none inside it does), and the
  // pivot's height that centres the model in the frame from there.
  struct Orbit {
    float distance = 0, pivotHeight = 0;
  };
  // What the model fills as it turns about an upright axis: an upright cylinder round the corners
  // of its meshes' boxes.
  struct Envelope {
    engine::Vec3 axis{0};  // x and z of the axis
    float radius = 0, bottom = 0, top = 0;
  };

 private:
  // Fits the orbit again when the model's meshes or the screen changed since the last fit; then
  // sets the camera's distance and the pivot for the camera's pitch.
  void FollowModel();
  // The orbit at one pitch for the envelope and its rims; false without a camera or laid-out frame.
  bool FitOrbit(float pitch, const Envelope& envelope, const std::vector<engine::Vec3>& rims,
                Orbit& out) const;

  bool parked_ = false;
  std::vector<engine::MeshRenderer*> meshes_;  // the shown meshes, gathered each frame
  std::vector<uint64_t> shownFor_;             // those meshes and the screen size, this frame
  std::vector<uint64_t> fittedFor_;            // the same at the last fit
  std::vector<Orbit> fitted_;                  // at each pitch step, from the lowest pitch up
  engine::Vec3 axis_{0};                       // the upright axis the model turns about (x and z)
};

}  // namespace game
