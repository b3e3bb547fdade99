/*
 * Finds the body a collider moves with and ties the collider's enabled state to its membership in
 * the physics world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
  // Walks from this object up to the root, so the nearest enabled body wins.
  for (const Transform* t = &gameObject().transform(); t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

bool Collider::hasVolume() const {
  if (!proxy_) return false;
  if (auto* w = PhysicsWorldImpl::Of(engine())) w->Sync();
  // Sync may drop or rebuild the shape, so the proxy is read again afterwards.
  return proxy_ && proxy_->shape != nullptr;
}

void Collider::OnEnable() {
  if (auto* w = PhysicsWorldImpl::Of(engine()))
    w->Add(*this);
  else
    Log::WarnOnce("physics.noworld", "no physics world: colliders and rigid bodies take no part in physics");
}

void Collider::OnDisable() {
  if (!proxy_) return;
  if (auto* w = PhysicsWorldImpl::Of(engine())) w->Remove(*this);
  proxy_ = nullptr;
}

}  // namespace engine
