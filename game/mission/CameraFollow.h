#pragma once
// Places the main camera after every frame's updates: behind the drone during a mission, at a
// showcase angle in the menu and on the play tab, orbiting the drone under the finger while the
// garage is open. Owns the camera's damage effects: the digital glitch with shake, and the lens
// explosion.
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class DroneController;

class CameraFollow : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  ObjRef target;
  ObjRef garageOrbitTarget;
  ObjRef playTabTarget;
  engine::Ref<DroneController> drone;
  engine::Vec3 menuOffset{5, 2, 4};
  engine::Vec3 gameOffset{0, 2.5f, -5.5f};
  engine::Vec3 playTabOffset{3, 1, 3.5f};
  engine::Vec3 playTabLookOffset{0, 0.5f, 1.5f};
  float orbitSpeed = 5;
  float minVerticalAngle = 5;
  float maxVerticalAngle = 60;
  float orbitDistance = 7;
  float transitionSpeed = 3;
  float followSmoothness = 25;
  engine::TemplateRef cameraLensExplosionPrefab;
  float explosionShakeIntensity = 1.5f;

  // Runtime state.
  float currentOrbitX = 45;
  float currentOrbitY = 20;
  engine::Vec3 currentOffset{5, 2, 4};
  bool isShaking = false;
  bool isFirstFrame = true;
  // Whether the camera has a glitch pass (found at start).
  bool hasGlitchEffect = false;
  float glitchIntensity = 0;

  static void Reflect(engine::TypeBuilder<CameraFollow>& t);

  void Start() override;
  void LateUpdate() override;

  void EnableGlitch(float intensityLevel);
  void DisableGlitch();
  void PlayCameraLensExplosion();

  void StandardFollow();
  void HandleOrbitInput();
  void OrbitCamera();

  // The garage orbit's geometry about a pivot: the camera's goal at the given angles (degrees)
  // and distance, and the point the camera looks at.
  static engine::Vec3 OrbitGoal(const engine::Vec3& pivot, float pitch, float yaw, float distance);
  static engine::Vec3 OrbitLookPoint(const engine::Vec3& pivot);

 private:
  // The glitch pass on the camera object: on with intensity, or off. False when there is none.
  bool SetGlitch(bool on, float intensity);
  engine::Routine LensExplosionRoutine(engine::Ref<engine::GameObject> effect);
};

}  // namespace game
