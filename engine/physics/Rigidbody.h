#pragma once
// A body the physics world moves. Dynamic bodies fall, bounce and take forces, and write their
// pose back to the transform after each physics step; kinematic bodies are moved by their
// transform and push dynamic ones out of the way. Forces and impulses are gathered and applied at
// the next physics step, as phone engines do; velocities are read back from the simulation.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsWorldImpl;
struct BodyProxy;
template <class T>
class TypeBuilder;

enum class ForceMode {
  Force,           // newtons, over one physics step (depends on mass)
  Acceleration,    // units per second squared, over one physics step (ignores mass)
  Impulse,         // newton seconds, at once (depends on mass)
  VelocityChange,  // units per second, at once (ignores mass)
};

class Rigidbody : public Component {
 public:
  float mass = 1;
  float drag = 0;             // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  // Radians per second about the world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  // World centre of mass of the body's volumes (the object's position when it has none).
  Vec3 worldCenterOfMass() const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // A push away from center, falling off linearly from full force at the centre to nothing at
  // radius (no fall-off for a radius of 0), applied at the centre of mass. upwardsModifier lowers
  // the centre for the direction only, which throws bodies upwards.
  void AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<Rigidbody>& t);

 private:
  friend class PhysicsWorldImpl;
  BodyProxy* proxy_ = nullptr;
  // Gathered until the next physics step.
  Vec3 impulse_{0}, force_{0}, velocityChange_{0}, acceleration_{0};
  Vec3 angularImpulse_{0}, torque_{0}, angularVelocityChange_{0}, angularAcceleration_{0};
  // Velocities set while the body is not in a world yet.
  Vec3 velocity_{0}, angularVelocity_{0};
  bool hasVelocity_ = false;
};

}  // namespace engine
