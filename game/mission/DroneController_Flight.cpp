// Free flight under the finger: the stick, speed, bank and bob, the limits of the flight corridor,
// fuel and the fall of an empty drone.
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"

namespace game {

using engine::Lerp;
using engine::Vec2;
using engine::Vec3;
using GS = DroneController::GameState;

// Turns a drag into inputVector, which FlyingState and AnimateFlaps read. Press, hold and release
// are told apart first, then the smoothed stick chases the raw one, so a jerk of the finger never
// reaches the flight code at full size.
void DroneController::HandleFlightInput() {
  // The stick comes only from a press that began off the UI, while it is held: a tap on a HUD
  // button (pause, nitro, shield) never steers.
  const engine::Input& in = input();
  if (in.GetMouseButtonDown(0)) {
    isTouching = !IsPointerOverUI();
    // Both points start equal, so a new press begins at zero deflection wherever the finger lands.
    startTouchPosition = currentTouchPosition = in.mousePosition();
  } else if (!in.GetMouseButton(0)) {
    isTouching = false;
  } else if (isTouching) {
    currentTouchPosition = in.mousePosition();
    // Full deflection is a drag of 40 % of the screen from where the finger went down.
    const float w = static_cast<float>(in.screenWidth()) / 2.5f;
    const float h = static_cast<float>(in.screenHeight()) / 2.5f;
    // On a screen 1000 wide, w is 400: a drag of 100 to the right gives 0.25, and one beyond 400
    // stays at 1.
    targetInputVector.x = engine::Clamp((currentTouchPosition.x - startTouchPosition.x) / w, -1.0f, 1.0f);
    targetInputVector.y = engine::Clamp((currentTouchPosition.y - startTouchPosition.y) / h, -1.0f, 1.0f);
  }

  Vec2 target(0);
  float rate = 8;
  if (isTouching) {
    target = targetInputVector;
    // The stick follows a finger faster than it recentres: at 60 frames a second it closes a
    // quarter of the gap per frame (15/60), against about 0.13 (8/60) after release.
    rate = 15;
  } else {
    targetInputVector = Vec2(0);
  }
  inputVector = Lerp(inputVector, target, rate * time().deltaTime);
}

// One frame of free flight. The UCAV flies itself to its orbit trigger; the other drones take the
// stick. Both then share the gauges, fuel, rewind record and miss check, which still run in the
// frame where EnterOrbit or ConsumeFuel changes the state.
void DroneController::FlyingState() {
  if (rewind_->IsRewinding()) return;
  const float dt = time().deltaTime;
  engine::Transform& tr = transform();

  if (isCurrentDroneUCAV) {
    const float yaw = tr.eulerAngles().y;
    tr.SetRotation(engine::Lerp(tr.rotation(), engine::Euler(0, yaw, 0), 2 * dt));
    Vec3 p = tr.position();
    p.y = Lerp(p.y, ucav_->OrbitHeight(), 0.8f * dt);
    tr.SetPosition(p);
    tr.Translate(engine::axis::kForward * (baseForwardSpeed * dt), engine::Space::Self);
    if (engine::GameObject* trigger = engine().FindWithTag("UCAVTrigger")) {
      const Vec3 triggerPos = trigger->transform().position();
      // The trigger counts as passed once it lies level with or behind the nose (local z at or
      // below 0). The 50 units from the start keep a trigger behind the launch point from starting
      // the orbit at once.
      if (tr.InverseTransformPoint(triggerPos).z <= 0 && engine::Distance(tr.position(), startPosition) > 50)
        EnterOrbit(triggerPos);
    }
  } else {
    HandleFlightInput();
    const float ix = inputVector.x, iy = inputVector.y;

    // Pulling up slows the drone, diving speeds it up.
    float targetSpeed = baseForwardSpeed;
    // Inside ±0.1 the cruise speed holds. At iy 0.5 the target is halfway from baseForwardSpeed to
    // minDiveSpeed.
    if (iy > 0.1f)
      targetSpeed = Lerp(baseForwardSpeed, minDiveSpeed, iy);
    else if (iy < -0.1f)
      targetSpeed = Lerp(baseForwardSpeed, maxDiveSpeed, -iy);
    currentForwardSpeed = Lerp(currentForwardSpeed, targetSpeed, 2 * dt);

    // A quadcopter moves along its flattened heading, so its tilt costs no height; the others
    // follow their nose, so pitch also changes altitude. The length test avoids normalizing a zero
    // vector.
    if (isCurrentDroneQuadcopter) {
      Vec3 flat = tr.forward();
      flat.y = 0;
      if (glm::length(flat) > 0.00001f)
        tr.SetPosition(tr.position() + glm::normalize(flat) * (currentForwardSpeed * dt));
    } else {
      tr.Translate(engine::axis::kForward * (currentForwardSpeed * dt), engine::Space::Self);
    }

    bobbingTimer += dt * bobbingSpeed;
    const float bob = std::sin(bobbingTimer) * bobbingAmount * (1 - std::fabs(iy)) * dt;

    // One damaged wing pushes the drone sideways and the player must steer against it. With both
    // damaged the pushes give way to the same sinking as a damaged body.
    float drag = 0;
    if (isLeftWingDamaged && !isRightWingDamaged)
      drag = -dragForce;
    else if (isRightWingDamaged && !isLeftWingDamaged)
      drag = dragForce;
    const float drop = (isBodyDamaged || (isLeftWingDamaged && isRightWingDamaged)) ? -dropForce : 0;

    tr.Translate(Vec3((drag + ix) * maneuverSpeed * dt, (iy + drop + bob) * maneuverSpeed * dt, 0),
                 engine::Space::Self);

    // The flight corridor: lateral limit around the start, an absolute ceiling, and on the
    // tutorial level a floor.
    const bool tutorial = IsTutorialLevel();
    // Clamped after all movement of the frame, so neither thrust nor stick can leave the corridor.
    Vec3 p = tr.position();
    p.x = engine::Clamp(p.x, startPosition.x - maxHorizontalDeviation,
                        startPosition.x + maxHorizontalDeviation);
    p.y = tutorial ? engine::Clamp(p.y, tutorialMinHeight, 45.0f) : std::min(p.y, 45.0f);
    tr.SetPosition(p);

    float pitch = -(maxTiltAngle * 0.5f * (drop + iy));
    // At the tutorial floor the height can't fall further, so the nose is levelled instead of
    // pointing down while the drone slides along.
    if (tutorial && p.y <= tutorialMinHeight + 0.5f && (drop + iy) < 0) pitch = 0;
    const float roll = -(drag + ix) * maxTiltAngle;
    const float k = isCurrentDroneQuadcopter ? 4.0f : 8.0f;
    tr.SetLocalRotation(engine::Lerp(tr.localRotation(), engine::Euler(pitch, 0, roll), k * dt));

    AnimateFlaps();
  }

  UpdateSpeedometer();
  ConsumeFuel();
  rewind_->RecordRewindData();
  CheckTargetMiss();
}

// Deflects the flaps from their rest rotation, not from the current one, so the angles never add
// up over frames. Full right stick alone gives the left flap -maxFlapAngle and the right one
// +maxFlapAngle; pure pitch moves both alike. A damaged wing's flap keeps its last angle.
void DroneController::AnimateFlaps() {
  if (!leftFlap || !rightFlap) return;
  const float dt = time().deltaTime;
  const float ix = inputVector.x, iy = inputVector.y;
  if (!isLeftWingDamaged) {
    const engine::Quat target = baseLeftFlapRot * engine::AngleAxis((iy - ix) * maxFlapAngle, flapAxis);
    leftFlap->transform().SetLocalRotation(
        engine::Lerp(leftFlap->transform().localRotation(), target, dt * flapLerpSpeed));
  }
  if (!isRightWingDamaged) {
    const engine::Quat target = baseRightFlapRot * engine::AngleAxis((iy + ix) * maxFlapAngle, flapAxis);
    rightFlap->transform().SetLocalRotation(
        engine::Lerp(rightFlap->transform().localRotation(), target, dt * flapLerpSpeed));
  }
}

// Must get the flaps in their rest pose, since the rotation read here becomes the neutral one for
// AnimateFlaps.
void DroneController::AttachFlaps(engine::GameObject* left, engine::GameObject* right) {
  if (left) baseLeftFlapRot = left->transform().localRotation();
  if (right) baseRightFlapRot = right->transform().localRotation();
  leftFlap = left;
  rightFlap = right;
}

// The factor 3.6 turns metres per second into km/h: 20 shows as 72.
void DroneController::UpdateSpeedometer() { hud_->SetSpeed(engine::RoundToInt(currentForwardSpeed * 3.6f)); }

// Fuel is counted in seconds of flight. At zero a UCAV explodes at once, while other drones enter
// OutOfFuel and fall; OrbitFrame drains the same tank.
void DroneController::ConsumeFuel() {
  if (IsTutorialLevel()) return;
  currentFuel -= time().deltaTime;
  hud_->SetFuelValue(currentFuel);
  if (currentFuel > 0) return;
  currentFuel = 0;
  if (isCurrentDroneUCAV) {
    ExplodeDrone(kUcavOutOfFuelReason);
    return;
  }
  flow_.ChangeTo(GS::OutOfFuel);
  outOfFuelTimer = 0;
  GlitchCamera(0.6f);
  hud_->ShowOutOfFuelText(kOutOfFuelText);
}

// Glides at a speed easing towards 40 % of cruise while sinking 15 units a second. The step uses
// world axes, so the nose dropping towards 70 degrees doesn't bend the path.
void DroneController::OutOfFuelState() {
  const float dt = time().deltaTime;
  engine::Transform& tr = transform();
  currentForwardSpeed = Lerp(currentForwardSpeed, 0.4f * baseForwardSpeed, 0.5f * dt);
  const Vec3 step = (engine::axis::kForward * currentForwardSpeed - engine::axis::kUp * 15.0f) * dt;
  // The fall ends on the ground or an obstacle in its way this frame.
  const float length = glm::length(step);
  // A zero step (no time passed) has no direction to divide out.
  if (length > 0)
    if (engine::GameObject* hit =
            FirstObstacleAlong(tr.position(), kFallProbeRadius, step / length, length + kFallProbeRadius)) {
      HandleObstacleCollision(*hit);
      // The collision may have ended the fall; moving on would then shift a drone already in
      // another state.
      if (state() != GS::OutOfFuel) return;
    }
  tr.SetPosition(tr.position() + step);
  const float yaw = tr.eulerAngles().y;
  tr.SetRotation(engine::Lerp(tr.rotation(), engine::Euler(70, yaw, 0), 2.5f * dt));
  UpdateSpeedometer();
  outOfFuelTimer += dt;
  // Ends a fall that meets nothing. From the ceiling of 45 the drone needs 3 s to reach height 0.
  if (outOfFuelTimer > 4.5f) ExplodeDrone(kFallReason);
}

// Compares distances from the start: with a target 500 away and a threshold of 30, the rewind
// starts beyond 530.
void DroneController::CheckTargetMiss() {
  if (!finalTarget) return;
  const Vec3 p = transform().position();
  const float targetDistance = engine::Distance(startPosition, finalTarget->transform().position());
  if (engine::Distance(startPosition, p) > targetDistance + tutorialMissThreshold) rewind_->StartRewind();
}

}  // namespace game
