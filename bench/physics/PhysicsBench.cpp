// One frame of a busy level's physics: a 20,000-triangle static level with 40 other volumes, the
// drone's and missiles' queries (50 rays of 10 units, a sphere sweep of radius 1.5 over 5 units,
// 10 overlap spheres of radius 0.5) and one physics step with 30 flying debris bodies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class Level {
 public:
  Level() : engine_(Options()) {
    world = engine_.AddSystem(std::make_unique<PhysicsWorld>(engine_));
    BuildTerrain();
    BuildVolumes();
    for (int i = 0; i < 30; ++i) {
      GameObject* piece = engine_.CreateObject("Debris");
      auto* rb = piece->AddComponent<Rigidbody>();
      rb->mass = 50;
      piece->AddComponent<BoxCollider>()->size = Vec3(0.6f, 0.4f, 0.8f);
      debris_.push_back(rb);
    }
    GameObject* drone = engine_.CreateObject("Drone");
    drone->AddComponent<Rigidbody>()->isKinematic = true;
    drone->AddComponent<BoxCollider>()->size = Vec3(2, 0.3f, 1);
    drone_ = drone;
    Explode();
  }

  // Throws the debris out of a target again, so that every measured step has 30 bodies in flight.
  void Explode() {
    const Vec3 centre(50, 2, 50);
    for (size_t i = 0; i < debris_.size(); ++i) {
      const float a = static_cast<float>(i) * 0.7f;
      Transform& t = debris_[i]->transform();
      t.SetPosition(centre + Vec3(std::cos(a) * 2, 1 + static_cast<float>(i % 3) * 0.5f, std::sin(a) * 2));
      debris_[i]->SetVelocity(Vec3(0));
      debris_[i]->SetAngularVelocity(Vec3(0));
      debris_[i]->AddExplosionForce(1000, centre, 15, 0, ForceMode::Impulse);
    }
    frames_ = 0;
  }

  void Frame() {
    ++frames_;
    // The drone flies by transform over the level.
    const float s = static_cast<float>(frames_) * 0.3f;
    drone_->transform().SetPosition(Vec3(20 + std::fmod(s, 60.0f), 8, 30));
    const Vec3 from = drone_->transform().position();
    for (int i = 0; i < 50; ++i) {  // missile probes
      const float a = static_cast<float>(i) * 0.125f;
      RaycastHit hit;
      benchmark::DoNotOptimize(world->Raycast(from + Vec3(std::cos(a) * 10, 0, std::sin(a) * 10),
                                              Vec3(-std::cos(a), -0.4f, -std::sin(a)), hit, 10));
    }
    world->SphereCastAll(from + Vec3(0, 0, 1.5f), 1.5f, axis::kForward, sweep_, 5);  // anti-tunnelling
    for (int i = 0; i < 10; ++i)                                                     // hit zones
      world->OverlapSphere(from + Vec3(static_cast<float>(i - 5) * 0.3f, 0, 0), 0.5f, overlap_);
    world->PhysicsStep(0.02f);
  }
  int frames() const { return frames_; }
  PhysicsWorld* world;

 private:
  static EngineOptions Options() {
    EngineOptions o;
    o.assetsDir = "/nonexistent";
    return o;
  }
  void BuildTerrain() {
    // 100 x 100 quads over 100 x 100 units: 20,000 triangles of rolling ground.
    const int r = 100;
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    for (int i = 0; i <= r; ++i)
      for (int j = 0; j <= r; ++j) v.push_back(Vec3(j, 1.5f * std::sin(j * 0.2f) * std::cos(i * 0.15f), i));
    for (int k = 0; k < r; ++k)
      for (int c = 0; c < r; ++c) {
        const uint32_t a = static_cast<uint32_t>(c + 1 + k * (r + 1));
        idx.insert(idx.end(), {a - 1, a + r, a, a, a + r, a + r + 1});
      }
    engine_.CreateObject("Terrain")->AddComponent<MeshCollider>()->SetMesh(v, idx);
  }
  void BuildVolumes() {
    for (int i = 0; i < 40; ++i) {
      GameObject* go = engine_.CreateObject("Building");
      go->transform().SetPosition(Vec3(10 + (i % 8) * 10, 3, 10 + (i / 8) * 15));
      if (i % 4 == 0)
        go->AddComponent<SphereCollider>()->radius = 2;
      else if (i % 4 == 1)
        go->AddComponent<CapsuleCollider>()->height = 6;
      else {
        auto* box = go->AddComponent<BoxCollider>();
        box->size = Vec3(4, 6, 4);
        box->isTrigger = i % 4 == 3;  // target volumes
      }
    }
  }

  Engine engine_;
  std::vector<Rigidbody*> debris_;
  GameObject* drone_;
  std::vector<RaycastHit> sweep_;
  std::vector<Collider*> overlap_;
  int frames_ = 0;
};

void BM_PhysicsFrame(benchmark::State& state) {
  Level level;
  for (int i = 0; i < 5; ++i) level.Frame();  // warm the caches and the scratch vectors
  level.Explode();
  for (auto _ : state) {
    if (level.frames() >= 40) {  // 0.8 s of flight, then a fresh explosion
      state.PauseTiming();
      level.Explode();
      state.ResumeTiming();
    }
    level.Frame();
  }
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
