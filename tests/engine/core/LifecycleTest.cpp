// Component lifecycle: order of the hooks, run-time additions, activation, destruction, objects
// kept across loads and single-instance managers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Checks when component hooks fire, by letting test components record what happens to them.
// Recorder appends tagged lines to the vector behind gLog, Counter counts its updates, and Killer
// destroys another object in the middle of a frame. The fixture owns both the log and the engine
// and points gLog at its log while a test body runs. A test builds objects, runs whole frames,
// then compares the exact lines, clearing the log first when earlier hooks don't matter. Several
// tests set fixedDeltaTime to 0 to keep FixedUpdate lines out of the comparison.
std::vector<std::string>* gLog = nullptr;
std::string gNextTag = "?";  // the tag the next Recorder takes (its Awake runs inside AddComponent)

class Recorder : public Component {
 public:
  // Copied while the component is constructed, so gNextTag must be set before AddComponent.
  // Setting tag on the returned pointer would be too late for the Awake line.
  std::string tag = gNextTag;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* what) {
    // With gLog null the hook does nothing, so a Recorder can outlive the time in which its lines
    // are wanted.
    if (gLog) gLog->push_back(tag + ":" + what);
  }
};

// Only overrides Update: counts frames.
class Counter : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

// Destroys a victim object from its Update.
class Killer : public Component {
 public:
  GameObject* victim = nullptr;
  void Update() override {
    if (victim) engine().Destroy(victim);
    // Cleared so that the object is destroyed once; after the end of the frame the pointer would
    // dangle.
    victim = nullptr;
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  // TearDown runs before the fixture's members are destroyed, so any hooks fired while the engine
  // shuts down write nothing.
  void TearDown() override { gLog = nullptr; }
  Recorder* AddRecorder(GameObject* go, std::string tag) {
    gNextTag = std::move(tag);
    auto* r = go->AddComponent<Recorder>();
    gNextTag = "?";
    return r;
  }
  std::vector<std::string> log;
  test::TestEngine e;
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInOrderWithinAFrame) {
  // The step is as long as a test frame, so one frame holds exactly one FixedUpdate.
  e->time().fixedDeltaTime = 1.0f / 60.0f;
  AddRecorder(e->CreateObject("A"), "a");
  // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first frame.
  EXPECT_EQ((std::vector<std::string>{"a:Awake", "a:OnEnable"}), log);
  log.clear();
  e.Frames(1);
  EXPECT_EQ((std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}), log);
}

TEST_F(LifecycleTest, OrderWithinAPhaseIsCreationOrder) {
  AddRecorder(e->CreateObject("A"), "a");
  AddRecorder(e->CreateObject("B"), "b");
  e.Frames(1);
  log.clear();
  e->time().fixedDeltaTime = 0;
  e.Frames(1);
  EXPECT_EQ((std::vector<std::string>{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}), log);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsOnNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void Update() override {
      // Without this guard each frame would spawn another Recorder and the second log would hold
      // extra lines.
      if (done) return;
      done = true;
      gNextTag = "late";
      engine().CreateObject("Late")->AddComponent<Recorder>();
      gNextTag = "?";
    }
  };
  e->CreateObject("S")->AddComponent<Spawner>();
  e->time().fixedDeltaTime = 0;
  e.Frames(1);
  EXPECT_EQ((std::vector<std::string>{"late:Awake", "late:OnEnable"}), log);
  log.clear();
  e.Frames(1);
  EXPECT_EQ((std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}), log);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildren) {
  GameObject* parent = e->CreateObject("P");
  GameObject* child = e->CreateObject("C", &parent->transform());
  auto* counter = child->AddComponent<Counter>();
  AddRecorder(child, "c");
  e.Frames(2);
  log.clear();
  parent->SetActive(false);
  EXPECT_EQ((std::vector<std::string>{"c:OnDisable"}), log);
  e.Frames(3);
  // Two frames ran before the parent was switched off, and the three after it add nothing. One
  // more frame once it is active again makes 3.
  EXPECT_EQ(2, counter->updates);
  parent->SetActive(true);
  e.Frames(1);
  EXPECT_EQ(3, counter->updates);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenActivated) {
  e->time().fixedDeltaTime = 0;
  GameObject* go = e->CreateObject("Sleeper");
  go->SetActive(false);
  // Adding a component to an inactive object holds back even Awake, which otherwise runs at once.
  AddRecorder(go, "s");
  e.Frames(1);
  EXPECT_TRUE(log.empty());
  go->SetActive(true);
  e.Frames(1);
  EXPECT_EQ((std::vector<std::string>{"s:Awake", "s:OnEnable", "s:Start", "s:Update", "s:LateUpdate"}), log);
}

TEST_F(LifecycleTest, DestroyMidFrameIsSafeAndHappensAtFrameEnd) {
  GameObject* victim = e->CreateObject("Victim");
  e->CreateObject("Child", &victim->transform())->AddComponent<Counter>();
  AddRecorder(victim, "v");
  auto* killer = e->CreateObject("Killer")->AddComponent<Killer>();
  // Runs with no victim set, so that the Start lines are out of the way before the log is cleared.
  e.Frames(1);
  // A Ref turns false once its object is gone, which the raw pointer could not show.
  Ref<GameObject> ref(victim);
  killer->victim = victim;
  log.clear();
  e->time().fixedDeltaTime = 0;
  e.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(nullptr, e->Find("Child"));
  // The victim updated before the killer (creation order); once doomed it gets no more hooks
  // until it goes at the end of the frame.
  EXPECT_EQ((std::vector<std::string>{"v:Update", "v:OnDisable", "v:OnDestroy"}), log);
}

TEST_F(LifecycleTest, DestroyedBeforeItsTurnNeverUpdates) {
  auto* killer = e->CreateObject("Killer")->AddComponent<Killer>();
  GameObject* victim = e->CreateObject("Victim");
  auto* counter = victim->AddComponent<Counter>();
  e.Frames(1);
  EXPECT_EQ(1, counter->updates);
  killer->victim = victim;
  e.Frames(1);  // the killer runs first: the victim's Update is skipped in the same frame
  // The counter goes with its object and can't be read any more, so the number of objects left is
  // checked instead: just the killer's.
  EXPECT_EQ(1, e->objectCount());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
  GameObject* go = e->CreateObject("Short-lived");
  Ref<GameObject> ref(go);
  e->Destroy(go, 0.5f);
  e.Frames(20);  // 0.33 s
  EXPECT_TRUE(ref);
  e->time().timeScale = 0;
  e.Frames(60);
  EXPECT_TRUE(ref);  // frozen time never reaches the delay
  e->time().timeScale = 1;
  // 0.5 s is 30 frames at 60 per second. The first 20 count, the 60 frozen ones don't, and 12 more
  // make 32.
  e.Frames(12);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
  GameObject* go = e->CreateObject("Holder");
  auto* counter = go->AddComponent<Counter>();
  e.Frames(1);
  e->Destroy(counter);
  EXPECT_EQ(nullptr, go->GetComponent<Counter>());  // gone at once for lookups
  e.Frames(1);
  // Lookups skip the component right after Destroy, but it leaves the object's list only when the
  // frame has run.
  EXPECT_TRUE(go->components().empty());
  EXPECT_EQ(go, e->Find("Holder"));
}

TEST_F(LifecycleTest, LookupByComponentTypeOptionallySeesInactive) {
  GameObject* a = e->CreateObject("A");
  a->AddComponent<Counter>();
  GameObject* b = e->CreateObject("B");
  b->AddComponent<Counter>();
  b->SetActive(false);
  EXPECT_EQ(1u, e->FindObjectsOfType<Counter>().size());
  EXPECT_EQ(2u, e->FindObjectsOfType<Counter>(true).size());
  // The search starts at the object itself, so b finds its own component, provided inactive
  // objects are included.
  EXPECT_EQ(b->GetComponent<Counter>(), b->GetComponentInChildren<Counter>(true));
  EXPECT_EQ(nullptr, b->GetComponentInChildren<Counter>(false));
}

namespace {
// Claims the single instance in Awake, which runs inside AddComponent, so the winner is settled by
// the time AddComponent returns. A later claimant loses and its object is destroyed with the next
// frame.
class Manager : public Component, public SingleInstance<Manager> {
 public:
  int id = 0;
  void Awake() override { ClaimInstance(true); }
};
}  // namespace

TEST_F(LifecycleTest, SingleInstanceKeepsTheFirstAndSurvivesSceneLoads) {
  e.assets().Write("scenes/scenes.yaml", "scenes: [One, Two]\n");
  e.assets().Write("scenes/One.yaml", "objects:\n  - name: Thing\n");
  e.assets().Write("scenes/Two.yaml", "objects:\n  - name: Other\n");
  e->scenes().LoadSceneList();
  e->scenes().LoadSceneNow("One");
  auto* first = e->CreateObject("First")->AddComponent<Manager>();
  first->id = 1;
  auto* second = e->CreateObject("Second")->AddComponent<Manager>();
  EXPECT_EQ(first, Manager::Instance());
  Ref<Manager> secondRef(second);
  e.Frames(1);
  EXPECT_FALSE(secondRef);
  // The switch is requested here and has taken place once the next frame is done.
  e->scenes().LoadScene("Two");
  e.Frames(1);
  EXPECT_EQ("Two", e->scenes().activeSceneName());
  EXPECT_EQ(nullptr, e->Find("Thing"));
  ASSERT_NE(nullptr, Manager::Instance());
  // The id was set by hand on the first manager, so it proves that the same component survived and
  // was not replaced by a new one.
  EXPECT_EQ(1, Manager::Instance()->id);
  EXPECT_EQ(e->Find("First"), &Manager::Instance()->gameObject());
}

TEST(LifecycleStress, EveryComponentUpdatesOncePerFrame) {
  test::TestEngine e;
  std::vector<Counter*> counters;
  for (int i = 0; i < 2000; ++i) counters.push_back(e->CreateObject("c")->AddComponent<Counter>());
  e.Frames(10);
  // ASSERT stops at the first wrong count instead of reporting up to 2000 failures.
  for (auto* c : counters) ASSERT_EQ(10, c->updates);
}
