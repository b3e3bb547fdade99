#pragma once
// A target's own animation: moves its object along a closed path of waypoints at a steady speed,
// facing the way it goes (a patrolling vehicle, a ship on its course). Its target starts it when
// the flight begins and returns it to the pose it had at scene start on every reset.
#include <cstddef>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class PathAnimator : public engine::Component {
 public:
  // Offsets from the start position, in the parent's space; the path returns to the start after
  // the last one.
  std::vector<engine::Vec3> waypoints;
  float speed = 8;  // units per second
  bool faceAlongPath = true;
  float turnSpeed = 90;  // degrees per second while facing along the path

  static void Reflect(engine::TypeBuilder<PathAnimator>& t);

  void Awake() override;
  void Update() override;

  // Back to the pose of scene start, at the beginning of the path.
  void ResetToInitialPose();
  size_t nextWaypoint() const { return next_; }

 private:
  // Point i of the closed path: the start, then each waypoint.
  engine::Vec3 PathPoint(size_t i) const;
  engine::Vec3 startLocalPos_{0};
  engine::Quat startLocalRot_{1, 0, 0, 0};
  size_t next_ = 1;
};

}  // namespace game
