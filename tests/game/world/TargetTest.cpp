// Targets: health and health bar, the single report of a death, the wreck with thrown debris and
// smoke, the reset for the replay, the arrow rule of the tutorial level, the animation that starts
// with the flight; the objective counter and the indicator arrow's animation.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/world/FinalTarget.h"
#include "game/world/FloatingArrow.h"
#include "game/world/MissionManager.h"
#include "game/world/PathAnimator.h"

namespace worldtest {
namespace {

using game::FinalTarget;
using game::MissionManager;

// Builds complete targets in a headless scene, hits and resets them, and checks health, models,
// smoke, counter and arrow along the way. MakeTarget assembles a root with its child objects and
// wires them into FinalTarget before the first frame; MakeCounter adds the objective text that a
// destroyed target reports to. The usual order is save, counter, targets, then a frame so that the
// components start, and only then the damage. A hit changes state at once, while debris motion,
// object removal and turning toward the camera need further frames.
class TargetTest : public WorldTest {
 protected:
  // A target at pos with an intact model, a wreck of three debris pieces, a health panel, an arrow
  // and a smoke template; its own box volume starts solid.
  FinalTarget* MakeTarget(const char* name, engine::Vec3 pos) {
    engine::GameObject* root = Object(name, pos);
    root->SetTag("Target");
    root->AddComponent<engine::BoxCollider>()->size = {6, 6, 6};
    // Object places by world position even under a parent, so each child adds pos itself: for pos
    // (0, 0, 100) the health panel stands at (0, 8, 100).
    engine::GameObject* normal = Object("Intact", pos, &root->transform());
    engine::GameObject* wreck = Object("Wreck", pos, &root->transform());
    const engine::Vec3 offsets[] = {{2, 0.5f, 0}, {-2, 0.5f, 1}, {0, 0.5f, -2}};
    // Piece 0 gets a volume but no body, piece 1 a body but no volume, piece 2 neither. The wreck
    // has to end with all three having both, solid and free to move.
    for (int i = 0; i < 3; ++i) Object("Debris" + std::to_string(i), pos + offsets[i], &wreck->transform());
    // One piece brings its own (trigger) volume and its own body.
    wreck->transform().GetChild(0)->gameObject().AddComponent<engine::SphereCollider>()->isTrigger = true;
    wreck->transform().GetChild(1)->gameObject().AddComponent<engine::Rigidbody>()->isKinematic = true;
    engine::GameObject* panel = Object("Health", pos + engine::Vec3(0, 8, 0), &root->transform());
    engine::GameObject* bar = Object("Bar", pos + engine::Vec3(0, 8, 0), &panel->transform());
    engine::GameObject* arrow = Object("Arrow", pos + engine::Vec3(0, 12, 0), &root->transform());
    auto* t = root->AddComponent<FinalTarget>();
    t->normalModel = normal;
    t->destroyedModel = wreck;
    t->healthBarCanvas = panel;
    t->healthBarSlider = bar->AddComponent<engine::Slider>();
    t->redArrowIndicator = arrow;
    t->persistentSmokePrefab = Template("Fx/Smoke", "name: WreckSmoke\n");
    return t;
  }
  // With total 0 the counter counts the targets of the level itself; another total is kept.
  MissionManager* MakeCounter(int total = 0) {
    engine::GameObject* go = eng->CreateObject("Objective");
    auto* text = go->AddComponent<engine::Text>();
    auto* m = go->AddComponent<MissionManager>();
    m->totalTargetsInLevel = total;
    m->objectiveText = text;
    return m;
  }
  static std::string Shown(MissionManager* m) { return m->objectiveText->text(); }
  int Count(const char* name) {
    int n = 0;
    // An object can still be in the scene after its destruction is requested, so those are left
    // out.
    eng->ForEachObject([&](engine::GameObject& g) { n += g.name() == name && !g.IsDestroyRequested(); });
    return n;
  }
};

TEST_F(TargetTest, TwoHalfHitsDestroyATargetWhichIsCountedOnceHoweverManyHitsFollow) {
  MakeSave(3);
  MissionManager* counter = MakeCounter();
  FinalTarget* t = MakeTarget("Depot", {0, 0, 100});
  Frame();
  EXPECT_FALSE(t->healthBarCanvas->activeSelf());
  // Full health is 100, so the two hits take it to 50 and then to exactly 0, which already
  // destroys.
  t->TakeDamage(t->maxHealth * 0.5f);
  EXPECT_FALSE(t->isTargetHit);
  EXPECT_FLOAT_EQ(t->healthBarSlider->value, 0.5f);
  EXPECT_TRUE(t->healthBarCanvas->activeSelf());
  t->TakeDamage(t->maxHealth * 0.5f);
  EXPECT_TRUE(t->isTargetHit);
  EXPECT_FALSE(t->healthBarCanvas->activeSelf());
  EXPECT_EQ(counter->GetDestroyedCount(), 1);
  t->TakeDamage(40);
  // Both ways of hitting are tried again: a second report would raise the count to 2, a second
  // wreck would leave two smokes.
  t->ManualTriggerHit();
  t->TakeDamage(1000);
  EXPECT_FLOAT_EQ(t->currentHealth, 0);  // damage to a destroyed target changes nothing
  EXPECT_EQ(counter->GetDestroyedCount(), 1);
  EXPECT_EQ(Count("WreckSmoke"), 1);
}

TEST_F(TargetTest, DamageBeyondTheRemainingHealthDestroysAtOnce) {
  MakeSave(3);
  FinalTarget* t = MakeTarget("Depot", {0, 0, 100});
  Frame();
  t->TakeDamage(30);
  t->TakeDamage(250);
  // 100 - 30 - 250 = -180: health is not cut off at zero.
  EXPECT_FLOAT_EQ(t->currentHealth, -180);
  EXPECT_TRUE(t->isTargetHit);
  const std::string dump = eng->DumpState();
  EXPECT_NE(dump.find("\"targets\":[{\"name\":\"Depot\",\"isTargetHit\":true,\"currentHealth\":-180"),
            std::string::npos)
      << dump;
}

TEST_F(TargetTest, TheWreckReplacesTheModelThrowsItsDebrisAndKeepsSmoking) {
  MakeSave(3);
  FinalTarget* t = MakeTarget("Depot", {0, 0, 100});
  Frame();
  t->ManualTriggerHit();
  EXPECT_FALSE(t->normalModel->activeSelf());
  EXPECT_TRUE(t->destroyedModel->activeSelf());
  EXPECT_FALSE(t->redArrowIndicator->activeSelf());
  ASSERT_TRUE(t->activeSmokeInstance);
  EXPECT_EQ(t->activeSmokeInstance->transform().position(), engine::Vec3(0, 0, 100));
  std::vector<float> startDistance;
  for (engine::Transform* piece : t->destroyedModel->transform().children()) {
    auto* body = piece->gameObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_FLOAT_EQ(body->mass, FinalTarget::DEBRIS_MASS);
    auto* volume = piece->gameObject().GetComponent<engine::Collider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_FALSE(volume->isTrigger);
    startDistance.push_back(engine::Distance(piece->position(), {0, 0, 100}));
  }
  Frames(20);
  size_t i = 0;
  for (engine::Transform* piece : t->destroyedModel->transform().children()) {
    EXPECT_GT(engine::Distance(piece->position(), {0, 0, 100}), startDistance[i] + 2) << i;
    ++i;
  }
  Seconds(10);
  EXPECT_TRUE(t->activeSmokeInstance);  // the smoke lasts
}

TEST_F(TargetTest, ResetPutsTheTargetBackIntactForTheReplay) {
  MakeSave(3);
  MissionManager* counter = MakeCounter();
  FinalTarget* t = MakeTarget("Depot", {0, 0, 100});
  Frame();
  EXPECT_TRUE(t->GetComponent<engine::BoxCollider>()->isTrigger);  // intact: the drone flies into it
  // Taken before the hit. The ten frames after it let the debris fly off, so the comparison at the
  // end shows that the reset moved the piece back.
  const engine::Vec3 rest = t->destroyedModel->transform().GetChild(2)->position();
  t->TakeDamage(200);
  Frames(10);
  // A Ref turns empty once its object is destroyed, which a plain pointer could not show. The
  // frame after the reset lets that removal happen.
  engine::Ref<engine::GameObject> smoke = t->activeSmokeInstance;
  t->ResetTarget();
  Frame();
  EXPECT_FALSE(t->isTargetHit);
  EXPECT_FLOAT_EQ(t->currentHealth, t->maxHealth);
  EXPECT_FLOAT_EQ(t->healthBarSlider->value, 1);
  EXPECT_TRUE(t->normalModel->activeSelf());
  EXPECT_FALSE(t->destroyedModel->activeSelf());
  EXPECT_TRUE(t->redArrowIndicator->activeSelf());
  EXPECT_FALSE(smoke);
  EXPECT_EQ(t->destroyedModel->transform().GetChild(2)->position(), rest);

  // The replay shows the wreck again without a second report.
  t->SwapToDestroyedModel(true);
  // The flag stays false, so the wreck here is for show, and the count remains the 1 of the real
  // hit.
  EXPECT_FALSE(t->isTargetHit);
  EXPECT_TRUE(t->destroyedModel->activeSelf());
  EXPECT_TRUE(t->activeSmokeInstance);
  EXPECT_EQ(counter->GetDestroyedCount(), 1);
}

TEST_F(TargetTest, ArrowsStayHiddenOnTheTutorialLevelOnly) {
  const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {-1, true}};  // -1: no save manager
  for (auto [level, shown] : cases) {
    test::TestEngine e;
    game::RegisterGameComponents();
    if (level >= 0) {
      auto* s = e->CreateObject("Save")->AddComponent<game::SaveManager>();
      s->savePassword = "x";
      s->currentPlayingLevel = level;
    }
    engine::GameObject* root = e->CreateObject("T");
    engine::GameObject* arrow = e->CreateObject("Arrow", &root->transform());
    auto* t = root->AddComponent<FinalTarget>();
    // Only the arrow is wired, so the hit and the reset also run with no models, health bar or
    // smoke.
    t->redArrowIndicator = arrow;
    e.Frames(1);
    EXPECT_EQ(arrow->activeSelf(), shown) << level;
    // ResetTarget brings the arrow back on other levels; on level 0 it has to keep the rule just
    // as the first frame did.
    t->ManualTriggerHit();
    t->ResetTarget();
    EXPECT_EQ(arrow->activeSelf(), shown) << level;
  }
}

TEST_F(TargetTest, TheTargetsAnimationStartsWithTheFlightAndResetsToItsFirstPose) {
  MakeSave(3);
  MakeController(GS::LaunchPrep);
  FinalTarget* t = MakeTarget("Convoy", {0, 0, 100});
  auto* path = t->gameObject().AddComponent<game::PathAnimator>();
  // Waypoints count from the starting position: the first one, 40 along z, lies at z = 140.
  path->waypoints = {{0, 0, 40}, {30, 0, 40}};
  path->speed = 10;
  Frames(30);
  EXPECT_FALSE(path->enabled());
  EXPECT_EQ(t->transform().position(), engine::Vec3(0, 0, 100));
  controller->flow().ChangeTo(GS::Flying);
  Seconds(2);
  EXPECT_TRUE(t->animationStarted);
  // 10 units per second for 2 s gives 120, less about one frame of movement.
  EXPECT_NEAR(t->transform().position().z, 119.8f, 0.5f);
  EXPECT_GT(glm::dot(t->transform().forward(), engine::Vec3(0, 0, 1)), 0.99f);
  Seconds(4.5f);  // round the first corner
  EXPECT_NEAR(t->transform().position().z, 140, 1e-3f);
  // 6.5 s cover about 65 units: 40 on the first leg, so some 25 on the second, where z stays at
  // 140.
  EXPECT_GT(t->transform().position().x, 1);
  t->ManualTriggerHit();
  const engine::Vec3 stopped = t->transform().position();
  Frames(10);
  EXPECT_EQ(t->transform().position(), stopped);  // a wreck does not drive on
  t->ResetTarget();
  EXPECT_EQ(t->transform().position(), engine::Vec3(0, 0, 100));
  EXPECT_FALSE(path->enabled());
  EXPECT_FALSE(t->animationStarted);
}

TEST_F(TargetTest, TheHealthPanelTurnsItsFaceToTheCamera) {
  MakeSave(3);
  engine::GameObject* cam = Object("Cam", {30, 20, 40});
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  FinalTarget* t = MakeTarget("Depot", {0, 0, 100});
  Frame();
  t->ShowHealthBar();
  Frame();
  engine::Transform& panel = t->healthBarCanvas->transform();
  const engine::Vec3 toCam = engine::Normalized(cam->transform().position() - panel.position());
  // The panel's face is its -Z side, as a UI canvas is drawn.
  EXPECT_LT(glm::dot(panel.forward(), toCam), -0.9999f);
}

TEST_F(TargetTest, TheObjectiveCounterCountsTheLevelsTargetsAndShowsDestroyedOfTotal) {
  MakeSave(3);
  MissionManager* counter = MakeCounter();
  FinalTarget* a = MakeTarget("A", {0, 0, 100});
  MakeTarget("B", {50, 0, 100});
  Frame();
  EXPECT_EQ(counter->totalTargetsInLevel, 2);
  // The digits are Persian, U+06F0 for 0 and up. The total stands first in the string, so that
  // read from right to left it says destroyed of total.
  EXPECT_EQ(Shown(counter), "\u06F2" + std::string(MissionManager::kOfSeparator) + "\u06F0");
  // A target that joins after the counter started (a level built at scene start) is counted too.
  MakeTarget("C", {-50, 0, 100});
  Frame();
  EXPECT_EQ(counter->totalTargetsInLevel, 3);
  a->ManualTriggerHit();
  // No frame runs after the hit: the report rewrites the text at once.
  EXPECT_EQ(Shown(counter), "\u06F3" + std::string(MissionManager::kOfSeparator) + "\u06F1");
}

TEST_F(TargetTest, ATotalGivenByTheSceneStaysAsGiven) {
  MakeSave(3);
  // Five against one target in the scene: neither the counter's start nor the target joining may
  // change it.
  MissionManager* counter = MakeCounter(5);
  MakeTarget("A", {0, 0, 100});
  Frames(2);
  EXPECT_EQ(counter->totalTargetsInLevel, 5);
  EXPECT_EQ(Shown(counter), "\u06F5" + std::string(MissionManager::kOfSeparator) + "\u06F0");
}

TEST_F(TargetTest, TheArrowGrowsAndRisesWithDistanceFacesTheCameraAndBobsOnRealTime) {
  engine::GameObject* cam = Object("Cam", {0, 0, 0});
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  // At 175 both values are halfway: 2.5 between 1 and 4, 20 between 0 and 40. Growing on at that
  // rate, 1000 would give a scale of 10.75, so both have an upper limit.
  struct Case {
    float distance, scale, height;
  } cases[] = {{25, 1, 0}, {175, 2.5f, 20}, {1000, 4, 40}};
  for (const Case& c : cases) {
    engine::GameObject* parent = Object("Target", {c.distance, 0, 0});
    engine::GameObject* arrowObj = Object("Arrow", {c.distance, 0, 0}, &parent->transform());
    auto* arrow = arrowObj->AddComponent<game::FloatingArrow>();
    arrow->bobbingAmount = 0;
    Frame();
    EXPECT_NEAR(arrowObj->transform().localScale().x, c.scale, 1e-3f) << c.distance;
    EXPECT_NEAR(arrowObj->transform().localPosition().y, c.height, 1e-3f) << c.distance;
    // Forward turned toward the camera in the horizontal plane.
    EXPECT_NEAR(arrowObj->transform().forward().x, -1, 1e-4f);
    // The arrow stands above the camera at the farther distances, yet it does not tilt down to it.
    EXPECT_NEAR(arrowObj->transform().forward().y, 0, 1e-4f);
    eng->Destroy(parent);
  }
  // Nearer than 25 units the arrow is not raised by distance, so its height changes by bobbing
  // alone.
  engine::GameObject* arrowObj = Object("Bobbing", {20, 0, 0});
  arrowObj->AddComponent<game::FloatingArrow>();
  Frame();
  eng->time().timeScale = 0;
  float lo = 1e9f, hi = -1e9f;
  // 120 frames are 2 s of real time, enough for the arrow to reach both ends: 0.3 up and 0.3 down
  // make 0.6.
  for (int i = 0; i < 120; ++i) {
    Frame();
    lo = std::min(lo, arrowObj->transform().localPosition().y);
    hi = std::max(hi, arrowObj->transform().localPosition().y);
  }
  EXPECT_NEAR(hi - lo, 0.6f, 0.02f);  // twice the amplitude, while game time stands still
}

}  // namespace
}  // namespace worldtest
