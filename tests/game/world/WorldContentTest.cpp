// The shipped missile, target, effect and wreck templates load and are built the way the code
// relies on.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/InstallSystems.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/GameModule.h"
#include "game/world/FinalTarget.h"
#include "game/world/FloatingArrow.h"
#include "game/world/MissileBehavior.h"
#include "game/world/PathAnimator.h"

namespace {

// Each test builds templates from the source tree's assets folder in a headless engine and
// inspects the tags, components and children of the resulting object. The fixture constructs the
// engine first, then installs the systems and registers the game components, all before a test
// calls Make. Sizes and speeds are checked as lower bounds or as an order, not as exact values, so
// models and balance can change while those relations hold. ASSERT guards what the test cannot go
// on without, mostly pointers used further down, and EXPECT lets the remaining checks run.
class WorldContentTest : public ::testing::Test {
 protected:
  WorldContentTest() : eng(Options()) {
    app::AppOptions opts;
    opts.headless = true;
    app::InstallSystems(eng, opts);
    game::RegisterGameComponents();
  }
  // Static because it runs in the constructor's initializer list, while eng is still being built,
  // so it must not depend on any member.
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.assetsDir = std::filesystem::path(PAHPAD_SOURCE_DIR) / "assets";
    return o;
  }
  // Returns null when the template does not load, which is why callers assert on the result and
  // print the path. Objects from earlier loop passes are not destroyed, so checks go through the
  // returned pointer and do not search the scene.
  engine::GameObject* Make(const std::string& path) {
    engine::GameObject* prototype = eng.assets().LoadTemplate(path);
    if (!prototype) return nullptr;
    return eng.Instantiate(*prototype, engine::Vec3(0), engine::Identity());
  }
  engine::Engine eng;
};

TEST_F(WorldContentTest, MissileKindsGoFromTheEasiestToTheHardestAndTrailSmoke) {
  // Starting from zero makes the first kind prove a positive speed and turn rate. Each later kind
  // must be strictly above the one before, so the order of the list matters and a tie fails.
  float lastSpeed = 0, lastTurn = 0;
  for (const char* path : {"Missiles/Sam", "Missiles/Interceptor", "Missiles/Hypersonic"}) {
    engine::GameObject* go = Make(path);
    ASSERT_NE(go, nullptr) << path;
    EXPECT_TRUE(go->CompareTag("Missile"));
    auto* m = go->GetComponent<game::MissileBehavior>();
    ASSERT_NE(m, nullptr) << path;
    EXPECT_GT(m->baseSpeed, lastSpeed) << path;
    EXPECT_GT(m->baseTurnSpeed, lastTurn) << path;
    lastSpeed = m->baseSpeed;
    lastTurn = m->baseTurnSpeed;
    // The child is looked up by name, so renaming it in a template fails here.
    auto* trail = go->transform().Find("SmokeTrail");
    ASSERT_NE(trail, nullptr) << path;
    EXPECT_NE(trail->gameObject().GetComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_GE(go->GetComponentsInChildren<engine::MeshRenderer>().size(), 4u);
    // No volume: a missile finds the drone with its probe and must not block the drone's sweep.
    EXPECT_EQ(go->GetComponentInChildren<engine::Collider>(true), nullptr);
  }
}

TEST_F(WorldContentTest, EachTargetHasAModelAWreckOfDebrisSmokeAHealthBarAndAnArrow) {
  for (const char* path : {"Targets/Building", "Targets/Radar", "Targets/Vehicle", "Targets/Ship"}) {
    engine::GameObject* go = Make(path);
    ASSERT_NE(go, nullptr) << path;
    EXPECT_TRUE(go->CompareTag("Target"));
    auto* t = go->GetComponent<game::FinalTarget>();
    ASSERT_NE(t, nullptr) << path;
    // A failed ASSERT leaves the whole test, so the targets after this one go unchecked.
    ASSERT_TRUE(t->normalModel);
    EXPECT_GE(t->normalModel->GetComponentsInChildren<engine::MeshRenderer>().size(), 5u) << path;
    ASSERT_TRUE(t->destroyedModel);
    EXPECT_GE(t->destroyedModel->transform().childCount(), 4u) << path;
    for (engine::Transform* piece : t->destroyedModel->transform().children())
      EXPECT_NE(piece->gameObject().GetComponentInChildren<engine::MeshRenderer>(true), nullptr) << path;
    ASSERT_TRUE(t->healthBarCanvas);
    auto* canvas = t->healthBarCanvas->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, engine::CanvasRenderMode::WorldSpace);
    EXPECT_TRUE(t->healthBarSlider);
    ASSERT_TRUE(t->redArrowIndicator);
    EXPECT_NE(t->redArrowIndicator->GetComponent<game::FloatingArrow>(), nullptr);
    EXPECT_NE(t->persistentSmokePrefab.get(), nullptr) << path;
    EXPECT_NE(go->GetComponent<engine::Collider>(), nullptr) << path;
  }
  // Both paths already passed the null assertion in the loop above, so go is used directly.
  for (const char* moving : {"Targets/Vehicle", "Targets/Ship"}) {
    engine::GameObject* go = Make(moving);
    auto* anim = go->GetComponent<game::PathAnimator>();
    ASSERT_NE(anim, nullptr) << moving;
    EXPECT_FALSE(anim->waypoints.empty());
  }
}

TEST_F(WorldContentTest, EffectsAndOneWreckPerDroneModelLoad) {
  for (const char* path :
       {"Effects/MissileHit", "Effects/DroneExplosion", "Effects/CameraTransitionExplosion",
        "Effects/DamageFire", "Effects/TargetSmoke"}) {
    engine::GameObject* go = Make(path);
    ASSERT_NE(go, nullptr) << path;
    EXPECT_GE(go->GetComponentsInChildren<engine::ParticleSystem>().size(), 2u) << path;
  }
  // A wreck added for another drone model is covered only once its path is listed here.
  for (const char* path : {"Wrecks/Kamikaze", "Wrecks/KamikazeDesert", "Wrecks/Quadcopter", "Wrecks/UCAV"}) {
    engine::GameObject* go = Make(path);
    ASSERT_NE(go, nullptr) << path;
    EXPECT_NE(go->GetComponent<engine::Rigidbody>(), nullptr) << path;  // it falls to the ground
    EXPECT_GE(go->GetComponentsInChildren<engine::MeshRenderer>().size(), 3u) << path;
  }
}

}  // namespace
