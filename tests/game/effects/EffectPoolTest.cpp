// The effect pool: instances made ahead, reused in place, sent back after their time, and the
// plain instantiate-and-destroy path when the pool has none left or there is no pool.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/effects/EffectPool.h"
#include "support/TestEngine.h"

namespace {

using game::EffectPool;

// The fixture writes one small template and points blast at it; MakePool then stocks a pool with
// instances of it. Spawn and Despawn are static and take the engine, not the pool, so the same
// calls serve with and without one. The first test follows an instance out of the stock and back,
// the second runs the stock dry and then removes the pool.
class EffectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.assets().Write("Resources/Fx/Blast.yaml", "name: Blast\n");
    // The path leaves out the Resources folder and the .yaml ending of the file written above.
    blast.path = "Fx/Blast";
    blast.assets = &e->assets();
  }
  EffectPool* MakePool(int count) {
    auto* pool = e->CreateObject("Pool")->AddComponent<EffectPool>();
    // The stock has to be filled before the first frame, which is when the instances are made.
    pool->stock.push_back({blast, count});
    e.Frames(1);  // made at start
    return pool;
  }

  test::TestEngine e;
  engine::TemplateRef blast;
};

TEST_F(EffectPoolTest, ReusesTheInstancesMadeAtStartAndTakesThemBackAfterTheirTime) {
  EffectPool* pool = MakePool(2);
  ASSERT_EQ(pool->IdleCount(blast), 2);
  // Counted after the stock was made, so a later rise means new objects.
  const size_t objects = e->objectCount();
  engine::GameObject* parent = e->CreateObject("Wing");
  engine::GameObject* fx = EffectPool::Spawn(*e, blast, {5, 6, 7}, engine::Identity(), &parent->transform());
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(e->objectCount(), objects + 1);  // the wing; the blast was made at start
  EXPECT_TRUE(fx->activeInHierarchy());
  EXPECT_EQ(fx->transform().parent(), &parent->transform());
  EXPECT_EQ(fx->transform().position(), engine::Vec3(5, 6, 7));
  EXPECT_EQ(pool->IdleCount(blast), 1);

  EffectPool::Despawn(*e, fx, 0.5f);
  // The delay of 0.5 s is 30 frames: 18 fall short of it, 36 are past it.
  e.Frames(18);  // 0.3 s
  EXPECT_TRUE(fx->activeInHierarchy());
  e.Frames(18);
  EXPECT_FALSE(fx->activeInHierarchy());
  EXPECT_FALSE(fx->IsDestroyRequested());
  EXPECT_EQ(pool->IdleCount(blast), 2);
  // Two are idle here, and the one that came back last goes out first.
  EXPECT_EQ(EffectPool::Spawn(*e, blast, {0, 0, 0}, engine::Identity()), fx);
}

TEST_F(EffectPoolTest, BeyondItsStockOrWithoutAPoolInstancesAreMadeAndDestroyed) {
  MakePool(1);
  engine::GameObject* pooled = EffectPool::Spawn(*e, blast, {0, 0, 0}, engine::Identity());
  engine::GameObject* extra = EffectPool::Spawn(*e, blast, {0, 0, 0}, engine::Identity());
  ASSERT_NE(extra, nullptr);
  EXPECT_NE(extra, pooled);
  // The Ref turns empty when its object is destroyed, so it can be tested afterwards, unlike the
  // raw pointer.
  engine::Ref<engine::GameObject> watch = extra;
  EffectPool::Despawn(*e, extra);
  e.Frames(1);
  EXPECT_FALSE(watch);

  EffectPool::Instance()->gameObject().SetActive(false);
  // Instance() must be null after the next frame for the following Spawn to take the path without
  // a pool.
  e->Destroy(&EffectPool::Instance()->gameObject());
  e.Frames(1);
  ASSERT_EQ(EffectPool::Instance(), nullptr);
  engine::Ref<engine::GameObject> plain = EffectPool::Spawn(*e, blast, {0, 0, 0}, engine::Identity());
  ASSERT_TRUE(plain);
  EffectPool::Despawn(*e, plain.get(), 0.1f);
  // 0.1 s is 6 frames; ten leave some room.
  e.Frames(10);
  EXPECT_FALSE(plain);
  EXPECT_EQ(EffectPool::Spawn(*e, engine::TemplateRef{}, {0, 0, 0}, engine::Identity()), nullptr);
}

}  // namespace
