#pragma once

namespace engine {

// Makes BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and Rigidbody known to scene
// data. Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace engine
