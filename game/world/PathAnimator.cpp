/*
 * Walks an object round a closed loop in its parent's space. Awake fixes the start pose, which is
 * both point 0 of the loop and the origin of the waypoint offsets; Update spends each frame's
 * travel distance along the legs, then turns the object.
 */
#include "game/world/PathAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void PathAnimator::Reflect(engine::TypeBuilder<PathAnimator>& t) {
  t.Field("waypoints", &PathAnimator::waypoints)
      .Field("speed", &PathAnimator::speed)
      .Field("faceAlongPath", &PathAnimator::faceAlongPath)
      .Field("turnSpeed", &PathAnimator::turnSpeed);
}

void PathAnimator::Awake() {
  startLocalPos_ = transform().localPosition();
  startLocalRot_ = transform().localRotation();
}

engine::Vec3 PathAnimator::PathPoint(size_t i) const {
  return i == 0 ? startLocalPos_ : startLocalPos_ + waypoints[i - 1];
}

void PathAnimator::ResetToInitialPose() {
  transform().SetLocalPositionAndRotation(startLocalPos_, startLocalRot_);
  next_ = 1;
}

void PathAnimator::Update() {
  if (waypoints.empty() || speed <= 0) return;
  engine::Transform& tr = transform();
  float budget = speed * time().deltaTime;
  engine::Vec3 pos = tr.localPosition();
  // The start counts as a point too. Coinciding points cost no budget, so without the bound on
  // passes a path of zero offsets would loop forever.
  const size_t points = waypoints.size() + 1;
  // A long frame may pass several corners; each corner is visited at most once per frame.
  for (size_t guard = 0; guard < points && budget > 0; ++guard) {
    const engine::Vec3 goal = PathPoint(next_ % points);
    const float left = engine::Distance(pos, goal);
    if (left > budget) {
      pos = engine::MoveTowards(pos, goal, budget);
      budget = 0;
    } else {
      pos = goal;
      budget -= left;
      next_ = (next_ + 1) % points;
    }
  }
  // Measured after the move, so a corner just reached already turns the object towards the next
  // leg. Height is dropped to keep it level; a purely vertical leg leaves the rotation alone.
  const engine::Vec3 to = PathPoint(next_ % points) - pos;
  const engine::Vec3 heading(to.x, 0, to.z);
  if (faceAlongPath && glm::dot(heading, heading) > engine::kEpsilon) {
    const engine::Quat look = engine::LookRotation(heading);
    tr.SetLocalPositionAndRotation(
        pos, engine::RotateTowards(tr.localRotation(), look, turnSpeed * time().deltaTime));
  } else {
    tr.SetLocalPosition(pos);
  }
}

}  // namespace game
