#pragma once
// A headless engine with a physics world, and quick builders for volumes and bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestEngine.h"

namespace physics_test {

using namespace engine;

// Remembers every enter callback it hears.
class ContactRecorder : public Component {
 public:
  std::vector<Contact> collisions, triggers;
  void OnCollisionEnter(const Contact& c) override { collisions.push_back(c); }
  void OnTriggerEnter(const Contact& c) override { triggers.push_back(c); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { world = engine->AddSystem(std::make_unique<PhysicsWorld>(*engine)); }

  GameObject* Object(const std::string& name, const Vec3& pos, Transform* parent = nullptr) {
    GameObject* go = engine->CreateObject(name, parent);
    go->transform().SetPosition(pos);
    return go;
  }
  BoxCollider* Box(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1),
                   bool trigger = false) {
    auto* c = Object(name, pos)->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  SphereCollider* Sphere(const std::string& name, const Vec3& pos, float radius = 0.5f,
                         bool trigger = false) {
    auto* c = Object(name, pos)->AddComponent<SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    return c;
  }
  static Rigidbody* Body(Component* c, bool kinematic = false, float mass = 1) {
    auto* rb = c->gameObject().AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->mass = mass;
    return rb;
  }
  // One frame holding exactly one physics step.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step(engine->time().fixedDeltaTime);
  }

  // Moves go by transform along +X from x0 to x1 in steps of dx, one physics step each.
  void FlyAlongX(GameObject* go, float x0, float x1, float dx) {
    for (float x = x0; x <= x1 + 1e-4f; x += dx) {
      go->transform().SetPosition(Vec3(x, 0, 0));
      Step();
    }
  }

  test::TestEngine engine;
  PhysicsWorld* world = nullptr;
};

}  // namespace physics_test
