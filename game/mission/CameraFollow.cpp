/*
 * Moves the camera in LateUpdate(), either on an orbit about the garage pivot or on a smoothed
 * follow of the drone or the play tab's target. Both paths compute a goal, add shake to it, and
 * close part of the remaining distance, so shake is softened by the same smoothing. They share
 * isFirstFrame, which makes the first placement a jump instead of a glide. The glitch methods set
 * the shake flag that the next placement reads.
 */
#include "game/mission/CameraFollow.h"

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DigitalGlitch.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/EffectPool.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"

namespace game {

using engine::Quat;
using engine::Vec3;
using GS = DroneController::GameState;

// currentOrbitY is registered but currentOrbitX is not, as Start() sets the yaw to 45 anyway.
void CameraFollow::Reflect(engine::TypeBuilder<CameraFollow>& t) {
  t.Field("target", &CameraFollow::target)
      .Field("garageOrbitTarget", &CameraFollow::garageOrbitTarget)
      .Field("playTabTarget", &CameraFollow::playTabTarget)
      .Field("drone", &CameraFollow::drone)
      .Field("menuOffset", &CameraFollow::menuOffset)
      .Field("gameOffset", &CameraFollow::gameOffset)
      .Field("playTabOffset", &CameraFollow::playTabOffset)
      .Field("playTabLookOffset", &CameraFollow::playTabLookOffset)
      .Field("orbitSpeed", &CameraFollow::orbitSpeed)
      .Field("minVerticalAngle", &CameraFollow::minVerticalAngle)
      .Field("maxVerticalAngle", &CameraFollow::maxVerticalAngle)
      .Field("orbitDistance", &CameraFollow::orbitDistance)
      .Field("transitionSpeed", &CameraFollow::transitionSpeed)
      .Field("followSmoothness", &CameraFollow::followSmoothness)
      .Field("cameraLensExplosionPrefab", &CameraFollow::cameraLensExplosionPrefab)
      .Field("explosionShakeIntensity", &CameraFollow::explosionShakeIntensity)
      .Field("currentOrbitY", &CameraFollow::currentOrbitY);
}

void CameraFollow::Start() {
  // A camera placed in the scene apart from the mission content follows the scene's controller.
  if (!drone) drone = DroneController::Instance();
  // Depends on the line above: a drone found there also becomes the default target.
  if (!target && drone) target = &drone->gameObject();
  currentOrbitX = 45;
  currentOffset = menuOffset;
  hasGlitchEffect = SetGlitch(false, 0);
}

void CameraFollow::LateUpdate() {
  if (!target || !drone) return;
  // Both conditions are needed: once the drone leaves InMenu the follow takes over, even if the
  // garage still counts as open.
  if (drone->state() == GS::InMenu && MissionBridge::IsGarageOpen()) {
    HandleOrbitInput();
    OrbitCamera();
  } else {
    StandardFollow();
  }
}

void CameraFollow::StandardFollow() {
  const float dt = time().deltaTime;
  const GS state = drone->state();
  engine::GameObject* framed =
      (state == GS::PlayTabSelected && playTabTarget) ? playTabTarget.get() : target.get();
  const engine::Transform& f = framed->transform();

  const Vec3 modeOffset = state == GS::PlayTabSelected ? playTabOffset
                          : state == GS::InMenu        ? menuOffset
                                                       : gameOffset;
  // The offset glides between modes by 1 - exp(-speed * dt), which gives the same progress at any
  // frame rate. With speed 3 and dt 1/60 it closes about 4.9% of the gap per frame.
  if (isFirstFrame)
    currentOffset = modeOffset;
  else
    currentOffset += (modeOffset - currentOffset) * engine::Clamp01(1 - std::exp(-transitionSpeed * dt));

  // Taking the yaw alone keeps the camera from swinging with the drone's pitch and roll. At yaw 0,
  // a drone at (0, 50, 100) with offset (0, 2.5, -5.5) gives the goal (0, 52.5, 94.5).
  const Quat yawRot = engine::Euler(0, f.eulerAngles().y, 0);
  const Vec3 fp = f.position();
  Vec3 goal = fp + yawRot * currentOffset;
  if (isShaking) goal += random().InsideUnitSphere() * 0.5f;

  engine::Transform& cam = transform();
  Vec3 pos = isFirstFrame ? goal
                          : cam.position() + (goal - cam.position()) *
                                                 engine::Clamp01(1 - std::exp(-followSmoothness * dt));
  cam.SetPosition(pos);

  // Outside the play tab the look point follows the full forward direction, so a dive tilts the
  // view although the camera's place ignores pitch.
  const Vec3 lookPoint =
      state == GS::PlayTabSelected ? fp + yawRot * playTabLookOffset : fp + 2.0f * f.forward();
  Quat look = engine::LookRotation(lookPoint - pos);
  // Multiplied on the right, so the random roll of up to 2 degrees turns about the camera's own
  // viewing axis.
  if (isShaking) look = look * engine::AngleAxis(random().Range(-2.0f, 2.0f), engine::axis::kForward);

  if (isFirstFrame) {
    cam.SetRotation(look);
    isFirstFrame = false;
  } else {
    cam.SetRotation(engine::Slerp(cam.rotation(), look, 10 * dt));
  }
  // The garage orbit always reopens at the same yaw.
  currentOrbitX = 45;
}

void CameraFollow::HandleOrbitInput() {
  const engine::Input& in = input();
  if (!in.GetMouseButton(0)) return;
  currentOrbitX += in.GetAxis("Mouse X") * orbitSpeed;
  // Pitch is clamped, yaw runs free. With the defaults, pitch 20 and a Mouse Y of 4 give 20 - 20 =
  // 0, which is held at 5.
  currentOrbitY =
      engine::Clamp(currentOrbitY - in.GetAxis("Mouse Y") * orbitSpeed, minVerticalAngle, maxVerticalAngle);
}

// Steps back from the pivot against the viewing direction, so the camera is exactly distance away
// whatever the angles.
Vec3 CameraFollow::OrbitGoal(const Vec3& pivot, float pitch, float yaw, float distance) {
  return pivot - engine::Euler(pitch, yaw, 0) * engine::axis::kForward * distance;
}

Vec3 CameraFollow::OrbitLookPoint(const Vec3& pivot) { return pivot + engine::axis::kUp * 0.5f; }

void CameraFollow::OrbitCamera() {
  const float dt = time().deltaTime;
  const engine::GameObject* pivot = garageOrbitTarget ? garageOrbitTarget.get() : target.get();
  const Vec3 p = pivot->transform().position();
  Vec3 goal = OrbitGoal(p, currentOrbitY, currentOrbitX, orbitDistance);
  if (isShaking) goal += random().InsideUnitSphere() * explosionShakeIntensity * 0.3f;
  engine::Transform& cam = transform();
  // The linear factor dt * followSmoothness reaches 1 at dt 0.04 with the default 25; without the
  // clamp a longer frame would overshoot the goal.
  const Vec3 pos =
      isFirstFrame ? goal : cam.position() + (goal - cam.position()) * engine::Clamp01(dt * followSmoothness);
  cam.SetPosition(pos);
  // Turns at once, without smoothing, and has to follow SetPosition() because the direction
  // depends on where the camera now stands.
  cam.LookAt(OrbitLookPoint(p));
  isFirstFrame = false;
}

// Shake and glitch stay on until something ends them. Without a glitch pass the camera still
// shakes.
void CameraFollow::EnableGlitch(float intensityLevel) {
  isShaking = true;
  glitchIntensity = intensityLevel;
  SetGlitch(true, intensityLevel);
}

void CameraFollow::DisableGlitch() {
  isShaking = false;
  glitchIntensity = 0;
  SetGlitch(false, 0);
  engine::ParticleSystem::StopAllIn(gameObject());
}

void CameraFollow::PlayCameraLensExplosion() {
  if (!cameraLensExplosionPrefab.get()) return;
  // Checked before spawning, so a switched-off camera neither gets an effect nor starts a routine.
  if (!isActiveAndEnabled()) return;
  engine::Transform& cam = transform();
  engine::GameObject* effect = EffectPool::Spawn(engine(), cameraLensExplosionPrefab,
                                                 cam.position() + cam.forward() * 1.5f, cam.rotation(), &cam);
  // Removed on time even if this component is switched off before its routine ends.
  EffectPool::Despawn(engine(), effect, 1.2f);
  StartRoutine(LensExplosionRoutine(effect));
}

engine::Routine CameraFollow::LensExplosionRoutine(engine::Ref<engine::GameObject> effect) {
  (void)effect;  // kept by value so the routine never outlives what it refers to
  EnableGlitch(0.6f);
  co_await engine::Seconds(1.2);
  // The same reset as DisableGlitch(), minus its particle stop; the effect is removed by the
  // despawn set when it was spawned.
  isShaking = false;
  glitchIntensity = 0;
  SetGlitch(false, 0);
}

bool CameraFollow::SetGlitch(bool on, float intensity) {
  auto* glitch = GetComponent<engine::DigitalGlitch>();
  if (!glitch) return false;
  glitch->intensity = on ? intensity : 0;
  glitch->SetEnabled(on);
  return true;
}

}  // namespace game
