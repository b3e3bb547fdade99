// Hit zones: their immunity, the ground and target strikes found by their overlap spheres, and
// what a missile hit leaves behind.
#include <gtest/gtest.h>

#include "../../world/WorldFixture.h"
#include "game/mission/drones/DronePart.h"
#include "game/text/PersianTextEngine.h"
#include "game/world/FinalTarget.h"

namespace worldtest {
namespace {

using game::DronePart;

class DronePartTest : public WorldTest {
 protected:
  // A zone on the drone at offset, past any immunity unless told otherwise.
  DronePart* Zone(const char* name, engine::Vec3 offset,
                  DronePart::PartType type = DronePart::PartType::Body) {
    engine::GameObject* go = eng->CreateObject(name, &drone->transform());
    go->transform().SetLocalPosition(offset);
    go->SetTag("Player");
    go->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    auto* z = go->AddComponent<DronePart>();
    z->partType = type;
    z->lastState = GS::Flying;
    z->immunityTimer = 0;
    z->instantExplosionVFX = Template("Fx/Boom", "name: Boom\n");
    return z;
  }
  int Count(const char* name) {
    int n = 0;
    eng->ForEachObject([&](engine::GameObject& g) { n += g.name() == name && !g.IsDestroyRequested(); });
    return n;
  }
};

TEST_F(DronePartTest, ZonesAreImmuneOutsideFreeFlightAndWhileTheirTimerRuns) {
  MakeSave(1);
  MakeController(GS::Flying);
  DronePart* zone = Zone("Z", {0, 0, 0});
  const std::pair<GS, bool> states[] = {
      {GS::InMenu, true},  {GS::PlayTabSelected, true}, {GS::LaunchPrep, true}, {GS::Boosting, true},
      {GS::Flying, false}, {GS::Orbiting, false},       {GS::Exploded, true},   {GS::OutOfFuel, true},
      {GS::Won, true},     {GS::Paused, true}};
  for (auto [state, immune] : states) {
    controller->flow().ChangeTo(state);
    EXPECT_EQ(zone->IsImmune(), immune) << DroneController::StateName(state);
  }
  controller->flow().ChangeTo(GS::Orbiting);
  zone->immunityTimer = 0.2f;
  EXPECT_TRUE(zone->IsImmune());
  eng->Destroy(drone);
  Frame();
  EXPECT_EQ(DroneController::Instance(), nullptr);
  zone = eng->CreateObject("Loose")->AddComponent<DronePart>();
  zone->immunityTimer = 0;
  EXPECT_FALSE(zone->IsImmune());
}

TEST_F(DronePartTest, EachEntryIntoFlightIgnoresTheGroundForHalfASecond) {
  MakeSave(1);
  MakeController(GS::Boosting, {0, 0.3f, 0});
  Box("Ground", {0, -0.5f, 0}, {50, 1, 50})->gameObject().SetTag("Ground");
  DronePart* zone = Zone("Z", {0, 0, 0});
  zone->lastState = GS::Boosting;
  Frames(30);  // boosting: immune whatever it touches
  EXPECT_FALSE(zone->isDestroyed);
  controller->flow().ChangeTo(GS::Flying);
  Seconds(0.45f);
  EXPECT_FALSE(zone->isDestroyed);
  EXPECT_EQ(controller->state(), GS::Flying);
  Seconds(0.1f);
  EXPECT_TRUE(zone->isDestroyed);
  EXPECT_EQ(controller->state(), GS::Exploded);
  EXPECT_EQ(controller->lastLossReason, game::PersianTextEngine::Fix(DronePart::kGroundReason));
  EXPECT_EQ(Count("Boom"), 1);
  Seconds(3.1f);
  EXPECT_EQ(Count("Boom"), 0);  // the ground explosion is removed after 3 s
}

TEST_F(DronePartTest, SeveralZonesOnTheGroundInOneFrameLoseTheDroneOnce) {
  MakeSave(1);
  MakeController(GS::Flying, {0, 0.2f, 0});
  Box("Ground", {0, -0.5f, 0}, {50, 1, 50})->gameObject().SetTag("Ground");
  DronePart* a = Zone("A", {-1, 0, 0}, DronePart::PartType::LeftWing);
  DronePart* b = Zone("B", {1, 0, 0}, DronePart::PartType::RightWing);
  Frame();
  EXPECT_EQ(controller->state(), GS::Exploded);
  EXPECT_EQ(a->isDestroyed + b->isDestroyed, 1);  // the second was immune once the drone was lost
  EXPECT_EQ(Count("Boom"), 1);
}

TEST_F(DronePartTest, AZoneInsideATargetStrikesItAndIsSpent) {
  MakeSave(1);
  MakeController(GS::Flying, {0, 5, 0});
  engine::GameObject* target = Object("Radar", {0, 5, 30});
  target->SetTag("Target");
  auto* ft = target->AddComponent<game::FinalTarget>();
  engine::GameObject* part = Object("Dish", {0, 5, 30}, &target->transform());
  part->AddComponent<engine::BoxCollider>()->size = {4, 4, 4};
  Box("Marker", {20, 5, 0}, {2, 2, 2}, true)->gameObject().SetTag("Target");  // a target with no component
  DronePart* nose = Zone("Nose", {0, 0, 1});
  DronePart* tip = Zone("Tip", {20, 0, 0});
  Frame();
  EXPECT_FALSE(nose->isDestroyed);
  EXPECT_TRUE(tip->isDestroyed);
  drone->transform().SetPosition({0, 5, 28.5f});
  Frame();
  EXPECT_TRUE(nose->isDestroyed);
  // The strike destroyed the level's only target, which reported it: the mission is won (and the
  // target is shown intact again for the replay of the hit), no drone was lost.
  EXPECT_EQ(controller->state(), GS::Won);
  EXPECT_TRUE(controller->lastLossReason.empty());
  EXPECT_NE(ft, nullptr);
}

TEST_F(DronePartTest, AMissileHitLeavesAnExplosionAndOneLastingEffectOnTheZone) {
  MakeSave(1);
  MakeController(GS::Flying, {0, 20, 0});
  DronePart* zone = Zone("Wing", {1, 0, 0}, DronePart::PartType::LeftWing);
  zone->continuousDamageVFX = Template("Fx/Smoke", "name: WingSmoke\n");
  zone->RegisterMissileHit({1.2f, 20.1f, 0});
  zone->RegisterMissileHit({1.1f, 20, 0});
  ASSERT_TRUE(zone->activeDamageVFX);
  EXPECT_EQ(zone->activeDamageVFX->transform().parent(), &zone->transform());
  EXPECT_EQ(zone->activeDamageVFX->transform().position(), zone->transform().position());
  EXPECT_EQ(Count("WingSmoke"), 1);
  EXPECT_EQ(Count("Boom"), 2);
  EXPECT_EQ(eng->Find("Boom")->transform().position(), engine::Vec3(1.2f, 20.1f, 0));
  Seconds(2.6f);
  EXPECT_EQ(Count("Boom"), 0);  // hit explosions go after 2.5 s
  EXPECT_EQ(Count("WingSmoke"), 1);

  zone->immunityTimer = 0.3f;  // immune: ignored
  zone->RegisterMissileHit({1, 20, 0});
  EXPECT_EQ(Count("Boom"), 0);
}

}  // namespace
}  // namespace worldtest
