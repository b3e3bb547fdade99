// Single instances and run state belong to the engine that runs them: a new engine starts with
// none of an earlier engine's managers or flags, and each of two living engines sees its own.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

class Keeper : public Component, public SingleInstance<Keeper> {
 public:
  int id = 0;
  void Awake() override { ClaimInstance(/*keepAcrossScenes=*/true); }
};

// A class with bases of its own claims through the registry and publishes the same way.
class Tracker : public Component {
 public:
  static Tracker* Instance() { return CurrentInstance<Tracker>(); }
  bool claimed = false;
  void Awake() override { claimed = engine().instances().Claim(*this); }
  void OnDestroy() override { engine().instances().Release(*this); }
};

// What the Keeper's OnDestroy found when its engine went.
Keeper* gSeenAtTeardown = reinterpret_cast<Keeper*>(1);
class TeardownWatcher : public Component {
 public:
  void OnDestroy() override { gSeenAtTeardown = Keeper::Instance(); }
};

struct IntroRun {
  bool seen = false;
  int visits = 0;
};

TEST(Instances, TwoEnginesInSequenceTheSecondSeesNoInstanceOfTheFirst) {
  {
    test::TestEngine first;
    first->CreateObject("Keeper")->AddComponent<Keeper>()->id = 1;
    first->CreateObject("Tracker")->AddComponent<Tracker>();
    first->run().Get<IntroRun>().seen = true;
    first.Frames(2);
    ASSERT_NE(nullptr, Keeper::Instance());
    EXPECT_EQ(1, Keeper::Instance()->id);
    ASSERT_NE(nullptr, Tracker::Instance());
    EXPECT_EQ(&*first, Engine::Current());
  }
  EXPECT_EQ(nullptr, Engine::Current());
  EXPECT_EQ(nullptr, Keeper::Instance());

  test::TestEngine second;
  EXPECT_EQ(&*second, Engine::Current());
  EXPECT_EQ(nullptr, Keeper::Instance());
  EXPECT_EQ(nullptr, Tracker::Instance());
  EXPECT_EQ(0u, second->instances().liveCount());
  EXPECT_FALSE(second->run().Get<IntroRun>().seen);
  // The new engine's first manager claims the place: nothing of the first engine holds it.
  auto* keeper = second->CreateObject("Keeper")->AddComponent<Keeper>();
  second.Frames(1);
  EXPECT_EQ(keeper, Keeper::Instance());
  EXPECT_EQ(0, keeper->id);
}

TEST(Instances, EachLivingEngineRunsWithItsOwnInstances) {
  test::TestEngine a;
  auto* inA = a->CreateObject("Keeper")->AddComponent<Keeper>();
  test::TestEngine b;
  // Between frames the engine made last is current; the older one has none of b's managers.
  EXPECT_EQ(&*b, Engine::Current());
  EXPECT_EQ(nullptr, Keeper::Instance());
  auto* inB = b->CreateObject("Keeper")->AddComponent<Keeper>();
  EXPECT_EQ(inB, Keeper::Instance());
  EXPECT_EQ(inA, a->instances().Get<Keeper>());
  EXPECT_EQ(inB, b->instances().Get<Keeper>());

  // Inside a's frame, a's manager is the instance; afterwards the current engine is b again.
  Keeper* seenInFrameOfA = nullptr;
  struct Probe : Component {
    Keeper** out = nullptr;
    void Update() override { *out = Keeper::Instance(); }
  };
  a->CreateObject("Probe")->AddComponent<Probe>()->out = &seenInFrameOfA;
  a.Frames(1);
  EXPECT_EQ(inA, seenInFrameOfA);
  EXPECT_EQ(inB, Keeper::Instance());
}

TEST(Instances, AnEngineGoingDownStillReachesItsOwnManagersAndNoOther) {
  test::TestEngine other;
  other->CreateObject("Keeper")->AddComponent<Keeper>()->id = 2;
  Keeper* ownKeeper = nullptr;
  {
    test::TestEngine e;
    ownKeeper = e->CreateObject("Keeper")->AddComponent<Keeper>();
    e->CreateObject("Watcher")->AddComponent<TeardownWatcher>();
    e.Frames(1);
    gSeenAtTeardown = reinterpret_cast<Keeper*>(1);
  }
  // The watcher went down with e, while e was current: it saw e's keeper (or none, once that
  // keeper had gone first), never the other engine's.
  EXPECT_TRUE(gSeenAtTeardown == ownKeeper || gSeenAtTeardown == nullptr);
  ASSERT_NE(nullptr, Keeper::Instance());
  EXPECT_EQ(2, Keeper::Instance()->id);
}

TEST(Instances, ADestroyedInstanceLeavesItsPlaceToTheNextCopy) {
  test::TestEngine e;
  auto* first = e->CreateObject("A")->AddComponent<Tracker>();
  auto* second = e->CreateObject("B")->AddComponent<Tracker>();
  EXPECT_TRUE(first->claimed);
  EXPECT_FALSE(second->claimed);
  EXPECT_EQ(first, Tracker::Instance());
  e->Destroy(&first->gameObject());
  e.Frames(1);
  EXPECT_EQ(nullptr, Tracker::Instance());
  auto* third = e->CreateObject("C")->AddComponent<Tracker>();
  EXPECT_TRUE(third->claimed);
  EXPECT_EQ(third, Tracker::Instance());
}

TEST(Instances, RunStateLastsAcrossScenesAndRestartsOnRequest) {
  test::TestEngine e;
  e.assets().Write("scenes/scenes.yaml", "scenes: [One, Two]\n");
  e.assets().Write("scenes/One.yaml", "objects:\n  - name: Thing\n");
  e.assets().Write("scenes/Two.yaml", "objects:\n  - name: Other\n");
  e->scenes().LoadSceneList();
  e->scenes().LoadSceneNow("One");
  e->run().Get<IntroRun>().seen = true;
  ++e->run().Get<IntroRun>().visits;
  e->scenes().LoadSceneNow("Two");
  e.Frames(1);
  EXPECT_TRUE(e->run().Get<IntroRun>().seen);
  EXPECT_EQ(1, e->run().Get<IntroRun>().visits);
  e->run().Restart();
  EXPECT_FALSE(e->run().Get<IntroRun>().seen);
  EXPECT_EQ(0, e->run().Get<IntroRun>().visits);
}

}  // namespace
