// One missile's flight: level scaling, homing with the lead, the lock break, the ray probe, the
// dodge and the self-destruction.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/mission/drones/DronePart.h"
#include "game/world/DefenseManager.h"
#include "game/world/MissileBehavior.h"

namespace worldtest {
namespace {

using game::MissileBehavior;

class MissileBehaviorTest : public WorldTest {
 protected:
  // A missile of a template with these base values, at pos facing forward, homing on target.
  MissileBehavior* Missile(engine::Vec3 pos, engine::Vec3 forward, engine::GameObject* target,
                           float baseSpeed = 65, float baseTurnSpeed = 5) {
    const std::string path = "Missiles/T" + std::to_string(templates_++);
    engine::TemplateRef ref = Template(path,
                                       "name: Missile\ntag: Missile\ncomponents:\n  - type: MissileBehavior\n"
                                       "    baseSpeed: " +
                                           std::to_string(baseSpeed) +
                                           "\n    baseTurnSpeed: " + std::to_string(baseTurnSpeed) + "\n");
    engine::GameObject* go = eng->Instantiate(*ref.get(), pos, engine::LookRotation(forward));
    auto* m = go->GetComponent<MissileBehavior>();
    m->target = target;
    return m;
  }
  int templates_ = 0;
};

TEST_F(MissileBehaviorTest, SpeedAndTurnRateScaleWithTheLevelIndexUpToTheirCaps) {
  struct Case {
    int level;  // -1: no save manager
    float baseSpeed, baseTurn, speed, turn;
  } cases[] = {{0, 65, 5, 65, 5},     {1, 65, 5, 66, 5.12f}, {45, 65, 5, 110, 10.4f},
               {59, 65, 5, 110, 12},  {200, 65, 5, 110, 12}, {-1, 65, 5, 66, 5.12f},
               {10, 80, 3, 90, 4.2f}, {40, 80, 3, 110, 7.8f}};
  for (const Case& c : cases) {
    if (c.level >= 0) {
      if (!save) MakeSave(c.level);
      save->currentPlayingLevel = c.level;
    } else if (save) {
      eng->Destroy(&save->gameObject());
      Frame();
      save = nullptr;
    }
    MissileBehavior* m = Missile({0, 0, 0}, {0, 0, 1}, nullptr, c.baseSpeed, c.baseTurn);
    EXPECT_NEAR(m->currentSpeed, c.speed, 1e-4f) << c.level;
    EXPECT_NEAR(m->currentTurnSpeed, c.turn, 1e-4f) << c.level;
  }
}

TEST_F(MissileBehaviorTest, ItHomesOnAPointTwoUnitsAheadOfTheDrone) {
  MakeSave(1);
  MakeController(GS::Flying, {0, 20, 0});
  // A turn fraction of one or more completes the turn within the frame.
  MissileBehavior* m = Missile({40, 20, 120}, {0, 0, -1}, drone, 65, 120);
  Frame();
  const engine::Vec3 aim = drone->transform().position() + engine::Vec3(0, 0, 2);
  const engine::Vec3 pos = m->transform().position();
  EXPECT_GT(glm::dot(m->transform().forward(), engine::Normalized(aim - pos)), 0.9999f);

  // A slow turn moves only part of the way per frame.
  MissileBehavior* slow = Missile({40, 20, 120}, {0, 0, -1}, drone, 65, 5);
  const float before = engine::Angle(slow->transform().forward(), aim - slow->transform().position());
  Frame();
  const float after = engine::Angle(slow->transform().forward(), aim - slow->transform().position());
  EXPECT_LT(after, before);
  EXPECT_GT(after, 0.5f * before);
}

TEST_F(MissileBehaviorTest, CloseToASteeringPlayerTheLockBreaksForGoodWithASpeedUp) {
  MakeSave(0);
  struct Case {
    engine::Vec2 input;
    float distance;
    bool breaks;
  } cases[] = {{{0.5f, 0}, 7, true},
               {{0, 0}, 7, false},
               {{0, 0}, 1.2f, true},
               {{0.15f, 0.1f}, 9.5f, false},
               {{0.15f, 0.1f}, 7.5f, false}};  // a light touch is not steering
  for (const Case& c : cases) {
    MakeController(GS::Flying, {0, 20, 0});
    controller->inputVector = c.input;
    // Coming from the side, heading past the drone: one step of about 1.1 units per frame.
    MissileBehavior* m = Missile({c.distance + 1.1f, 20, 3}, {-1, 0, 0}, drone);
    m->transform().SetPosition({c.distance + 65.0f / 60.0f, 20, 0});
    Frame();
    EXPECT_EQ(!m->isLocked, c.breaks) << c.input.x << " " << c.distance;
    EXPECT_NEAR(m->currentSpeed, c.breaks ? 97.5f : 65, 1e-3f);
    if (c.breaks) {
      const engine::Vec3 heading = m->transform().forward();
      controller->inputVector = {0, 0};
      Frames(3);
      EXPECT_FALSE(m->isLocked);
      EXPECT_GT(glm::dot(m->transform().forward(), heading), 0.99999f);  // flies straight on
    }
    eng->Destroy(&m->gameObject());
    eng->Destroy(drone);
    Frame();
  }
}

TEST_F(MissileBehaviorTest, TheProbeStrikesHitZonesAndPlayerPartsButFliesThroughEverythingElse) {
  MakeSave(1);
  MakeController(GS::Flying, {0, 20, 0});
  Template("Fx/Hit", "name: HitFx\n");
  // A hit zone ahead of the missile, already past its flight immunity.
  engine::GameObject* zoneObj = Object("Zone", {0, 20, 1.5f}, &drone->transform());
  zoneObj->AddComponent<engine::SphereCollider>()->radius = 0.4f;
  auto* zone = zoneObj->AddComponent<game::DronePart>();
  zone->instantExplosionVFX = Template("Fx/Hit", "name: HitFx\n");
  zone->lastState = GS::Flying;
  zone->immunityTimer = 0;
  // One step is 66/60 = 1.1: the probe reaches 2.2 ahead.
  engine::Ref<engine::GameObject> struck = &Missile({0, 20, 3.5f}, {0, 0, -1}, nullptr)->gameObject();
  engine::Ref<engine::GameObject> short_ = &Missile({3, 20, 4}, {0, 0, -1}, nullptr)->gameObject();
  Box("Player part", {3, 20, 1}, {1, 1, 1})->gameObject().SetTag("Player");
  Box("Building", {-3, 20, 2}, {1, 1, 1});
  engine::Ref<engine::GameObject> through = &Missile({-3, 20, 3.5f}, {0, 0, -1}, nullptr)->gameObject();
  Frame();
  Frame();
  EXPECT_FALSE(struck);
  EXPECT_NE(eng->Find("HitFx"), nullptr);
  EXPECT_FALSE(short_);
  ASSERT_TRUE(through);
  EXPECT_LT(through->transform().position().z, 2.0f);
  Frames(5);
  EXPECT_TRUE(through);  // the building neither stopped nor destroyed it
}

TEST_F(MissileBehaviorTest, AMissileThatPassesASteeringPlayerCountsOneDodgeAndEndsHalfASecondLater) {
  MakeSave(1);
  auto* defense = eng->CreateObject("Defense")->AddComponent<game::DefenseManager>();
  struct Case {
    engine::Vec2 input;
    int dodges;
  } cases[] = {{{0.6f, 0}, 1}, {{0, 0}, 0}};
  for (const Case& c : cases) {
    defense->dodges = 0;
    MakeController(GS::Flying, {0, 20, 0});
    controller->inputVector = c.input;
    // Unlocked, flying away behind the drone, well clear of it.
    MissileBehavior* m = Missile({10, 20, -1.5f}, {0, 0, -1}, drone);
    m->isLocked = false;
    engine::Ref<engine::GameObject> go = &m->gameObject();
    Frames(20);  // behind for every one of these frames
    EXPECT_EQ(defense->dodges, c.dodges);
    EXPECT_EQ(m->hasDodged, c.dodges == 1);
    Frames(12);
    EXPECT_FALSE(go) << "ended 0.5 s after first falling behind";
    eng->Destroy(drone);
    Frame();
  }
}

TEST_F(MissileBehaviorTest, AMissileEndsTwelveSecondsAfterLaunchAndStandsStillWhileTimeIsFrozen) {
  MakeSave(1);
  engine::Ref<engine::GameObject> go = &Missile({0, 500, 0}, {0, 1, 0}, nullptr)->gameObject();
  Seconds(6);
  const engine::Vec3 at = go->transform().position();
  eng->time().timeScale = 0;
  Seconds(10);
  EXPECT_EQ(go->transform().position(), at);
  eng->time().timeScale = 1;
  Seconds(5.9f);
  EXPECT_TRUE(go);
  Seconds(0.2f);
  EXPECT_FALSE(go);
}

}  // namespace
}  // namespace worldtest
