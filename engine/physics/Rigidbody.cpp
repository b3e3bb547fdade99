/*
 * Keeps a body's motion state on the component and hands it to the simulated body once there is
 * one. OnEnable and OnDisable add the component to the engine's physics world and take it out
 * again. Velocities go straight to the simulated body when it exists and otherwise wait in the
 * component, while pushes are only summed here until the next step.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic);
}

void Rigidbody::OnEnable() {
  if (auto* w = PhysicsWorldImpl::Of(engine())) w->Add(*this);
}

void Rigidbody::OnDisable() {
  if (!proxy_) return;
  if (auto* w = PhysicsWorldImpl::Of(engine())) w->Remove(*this);
  // Cleared even when the world is already gone, so no later call reaches a stale proxy.
  proxy_ = nullptr;
}

Vec3 Rigidbody::velocity() const {
  // While hasVelocity_ is set, the stored velocity wins over the body's own.
  if (proxy_ && proxy_->body && !hasVelocity_) return ToVec(proxy_->body->getLinearVelocity());
  return velocity_;
}

Vec3 Rigidbody::angularVelocity() const {
  if (proxy_ && proxy_->body && !hasVelocity_) return ToVec(proxy_->body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (proxy_ && proxy_->body && !hasVelocity_) {
    proxy_->body->setLinearVelocity(ToBt(v));
    // The simulation does not move a sleeping body, so it is woken to act on the new velocity.
    proxy_->body->activate(true);
    return;
  }
  if (!hasVelocity_) angularVelocity_ = angularVelocity();
  velocity_ = v;
  hasVelocity_ = true;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (proxy_ && proxy_->body && !hasVelocity_) {
    proxy_->body->setAngularVelocity(ToBt(w));
    proxy_->body->activate(true);
    return;
  }
  if (!hasVelocity_) velocity_ = velocity();
  angularVelocity_ = w;
  hasVelocity_ = true;
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (proxy_ && proxy_->body && !proxy_->dirty) return ToVec(proxy_->body->getCenterOfMassPosition());
  const Transform& t = gameObject().transform();
  // With no body but an up-to-date proxy, the local centre is turned and shifted by the transform;
  // no scale is applied here.
  if (proxy_ && !proxy_->dirty) return t.position() + t.rotation() * ToVec(proxy_->comLocal);
  return t.position();
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      force_ += f;
      break;
    case ForceMode::Acceleration:
      acceleration_ += f;
      break;
    case ForceMode::Impulse:
      impulse_ += f;
      break;
    case ForceMode::VelocityChange:
      velocityChange_ += f;
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      torque_ += t;
      break;
    case ForceMode::Acceleration:
      angularAcceleration_ += t;
      break;
    case ForceMode::Impulse:
      angularImpulse_ += t;
      break;
    case ForceMode::VelocityChange:
      angularVelocityChange_ += t;
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
  const Vec3 at = worldCenterOfMass();
  const float distance = Distance(at, center);
  if (radius > 0 && distance > radius) return;
  // With force 100, radius 10 and distance 4 the falloff is 0.6, a push of 60; at exactly the
  // radius it is 0. Distance is measured from the real centre, not the lowered one.
  const float falloff = radius > 0 ? 1 - distance / radius : 1;
  Vec3 dir = Normalized(at - (center - axis::kUp * upwardsModifier));
  if (dir == Vec3(0)) dir = axis::kUp;  // a body at the very centre is thrown straight up
  AddForce(dir * (force * falloff), mode);
}

// A component without a simulated body counts as awake.
bool Rigidbody::IsSleeping() const { return proxy_ && proxy_->body && !proxy_->body->isActive(); }

void Rigidbody::WakeUp() {
  if (proxy_ && proxy_->body) proxy_->body->activate(true);
}

}  // namespace engine
