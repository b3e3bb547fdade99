// The missile defence, damage, the reserve fleet and the targets on the real main scene.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/mission/drones/DronePart.h"
#include "game/world/DefenseManager.h"
#include "game/world/FinalTarget.h"
#include "game/world/MissileBehavior.h"
#include "game/world/MissionManager.h"
#include "support/ScenarioFixture.h"

namespace scenario {
namespace {

using game::DefenseManager;
using game::FinalTarget;
using game::MissileBehavior;

class DefenseScenario : public ScenarioTest {
 protected:
  DefenseManager& Defense() {
    DefenseManager* d = DefenseManager::Instance();
    EXPECT_NE(d, nullptr);
    return *d;
  }
  // A wall across the flight path, dist ahead of the drone.
  void WallAhead(float dist) {
    engine::GameObject* wall = eng.CreateObject("TestWall");
    wall->transform().SetPosition(ctl->transform().position() + ctl->transform().forward() * dist);
    wall->transform().SetRotation(ctl->transform().rotation());
    wall->AddComponent<engine::BoxCollider>()->size = {30, 30, 2};
  }
  // Frames until pred holds (at most limit seconds); false when it never did.
  template <class P>
  bool RunUntil(P pred, float limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }
  bool SmokeOn() {
    auto* ps = ctl->damageSmokeVFX ? ctl->damageSmokeVFX->GetComponent<engine::ParticleSystem>() : nullptr;
    return ps && ps->isEmitting();
  }
};

TEST_F(DefenseScenario, OnTheTutorialLevelNoMissileEverLaunches) {
  Play(0, 0);
  LaunchKamikaze();
  // The whole flight, up to the strike on the tutorial's target straight ahead.
  int flown = 0;
  for (; flown < 60 * 20 && ctl->state() == GS::Flying; ++flown) {
    Frame();
    ASSERT_EQ(Defense().missilesLaunched, 0);
  }
  EXPECT_GT(flown, 60 * 3);
  EXPECT_FALSE(Defense().canShoot);
  EXPECT_EQ(Defense().missilesLaunched, 0);
  EXPECT_EQ(Defense().CountActiveMissiles(), 0);
}

TEST_F(DefenseScenario, OnLevelIndexOneAMissileOfTheFirstKindComesEvery2Point4SecondsOfFlightAt66) {
  Play(0, 1);
  LaunchKamikaze();
  std::vector<int> launchFrames;
  int seen = Defense().missilesLaunched;
  for (int frame = 1; frame <= 60 * 7.5f && ctl->state() == GS::Flying; ++frame) {
    Frame();
    if (Defense().missilesLaunched == seen) continue;
    seen = Defense().missilesLaunched;
    launchFrames.push_back(frame);
    for (engine::GameObject* m : eng.FindGameObjectsWithTag("Missile")) {
      EXPECT_EQ(m->name(), "Sam");
      auto* b = m->GetComponent<MissileBehavior>();
      ASSERT_NE(b, nullptr);
      if (b->isLocked) {
        EXPECT_FLOAT_EQ(b->currentSpeed, 66);
      }
    }
    // Checked, then removed: the rhythm is measured on an untouched drone.
    Defense().ClearAllActiveMissiles();
  }
  // The timer ran from the first frame of flight (the release frame is frame 0).
  ASSERT_EQ(launchFrames.size(), 3u);
  EXPECT_NEAR(launchFrames[0], 144, 1);
  EXPECT_NEAR(launchFrames[1] - launchFrames[0], 144, 1);
  EXPECT_NEAR(launchFrames[2] - launchFrames[1], 144, 1);
  const std::string dump = eng.DumpState();
  EXPECT_NE(dump.find("\"defense\":{\"canShoot\":true"), std::string::npos) << dump;
}

TEST_F(DefenseScenario, ASteeringPlayerWhoLetsAMissilePassGetsExactlyOneDodge) {
  Play(0, 1);
  LaunchKamikaze();
  ASSERT_TRUE(RunUntil([&] { return Defense().missilesLaunched == 1; }, 3));
  engine::Ref<engine::GameObject> missile = eng.FindWithTag("Missile");
  ASSERT_TRUE(missile);
  // Hard to the left until that missile has gone by.
  eng.input().PointerDown(0, {540, 1000});
  Frame();
  eng.input().PointerMove(0, {100, 1000});
  ASSERT_TRUE(RunUntil([&] { return !missile || !missile->activeSelf(); }, 4));
  EXPECT_EQ(ctl->hitCount, 0);
  EXPECT_EQ(Defense().dodges, 1);
  EXPECT_EQ(ctl->state(), GS::Flying);
  // Still steering while it stays behind, and after it has gone: no second dodge for it.
  Seconds(0.4f);
  EXPECT_EQ(Defense().dodges, 1);
  eng.input().PointerUp(0, {100, 1000});
  Frame();
}

TEST_F(DefenseScenario, ADroneSurvivesTwoHitsAndIsLostOnTheThird) {
  Play(0, 1);
  LaunchKamikaze();
  // Each missile is brought in right at the nose, facing it; the player holds the stick up between missiles
  // (a damaged body sinks) and lets go while one closes in, so that it strikes.
  bool holding = false;
  int launched = 0;
  auto fly = [&] {
    if (Defense().missilesLaunched > launched) {
      launched = Defense().missilesLaunched;
      engine::Transform& d = ctl->transform();
      for (engine::GameObject* m : eng.FindGameObjectsWithTag("Missile")) {
        m->transform().SetPosition(d.position() + d.forward() * 3.0f);
        m->transform().LookAt(d.position());
      }
      if (holding) eng.input().PointerUp(0, {540, 1900});
      holding = false;
    } else if (!holding && eng.FindGameObjectsWithTag("Missile").empty()) {
      eng.input().PointerDown(0, {540, 900});
      holding = true;
    } else if (holding) {
      eng.input().PointerMove(0, {540, 1900});
    }
    Frame();
  };
  for (int hit = 1; hit <= 2; ++hit) {
    for (int f = 0; f < 60 * 4 && ctl->hitCount < hit && ctl->state() == GS::Flying; ++f) fly();
    ASSERT_EQ(ctl->hitCount, hit) << DroneController::StateName(ctl->state())
                                  << " y=" << ctl->transform().position().y
                                  << " launched=" << Defense().missilesLaunched
                                  << " dodges=" << Defense().dodges;
    EXPECT_EQ(ctl->state(), GS::Flying) << hit;
    EXPECT_TRUE(ctl->isBodyDamaged || ctl->isLeftWingDamaged || ctl->isRightWingDamaged);
    EXPECT_TRUE(SmokeOn()) << hit;
  }
  for (int f = 0; f < 60 * 4 && ctl->hitCount < 3 && ctl->state() == GS::Flying; ++f) fly();
  ASSERT_EQ(ctl->hitCount, 3);
  EXPECT_EQ(ctl->state(), GS::Exploded);
  EXPECT_EQ(ctl->lastLossReason, DroneController::kDestructionReason);
  EXPECT_FALSE(Defense().canShoot);
  EXPECT_EQ(Defense().CountActiveMissiles(), 0);
  EXPECT_TRUE(ctl->currentWreckage);  // the burnt wreck of drone 0
  EXPECT_EQ(ctl->currentReserves, 2);
  if (holding) eng.input().PointerUp(0, {540, 1900});
  Frame();
}

TEST_F(DefenseScenario, AFleetOfThreeDeploysTwoReservesThenShowsTheDefeatWithTheLastReason) {
  Play(0, 1);
  ASSERT_EQ(ctl->currentReserves, 3);
  for (int lost = 1; lost <= 2; ++lost) {
    // Held too long on the rail: the booster burns out. A reserve is already waiting on the rail.
    if (lost == 1) Tap();
    ASSERT_EQ(ctl->state(), GS::LaunchPrep) << lost;
    eng.input().PointerDown(0, kSky);
    ASSERT_TRUE(RunUntil([&] { return ctl->state() == GS::Exploded; }, 5));
    eng.input().PointerUp(0, kSky);
    EXPECT_EQ(ctl->lastLossReason, DroneController::kBoosterBurnOutReason);
    EXPECT_EQ(ctl->currentReserves, 3 - lost);
    engine::Ref<engine::GameObject> wreck = ctl->currentWreckage;
    EXPECT_TRUE(wreck);
    Seconds(2.4f);
    EXPECT_EQ(ctl->state(), GS::Exploded);
    Seconds(0.2f);
    EXPECT_EQ(ctl->state(), GS::LaunchPrep) << lost;
    // Cleared away: back in the effect pool, out of the world.
    EXPECT_TRUE(!wreck || !wreck->activeInHierarchy());
    EXPECT_FALSE(ctl->currentWreckage);
    EXPECT_EQ(ctl->hitCount, 0);
    EXPECT_EQ(ctl->transform().position(), ctl->startPosition);
  }
  // The last drone flies into a wall.
  eng.input().PointerDown(0, kSky);
  Frames(30);
  eng.input().PointerUp(0, kSky);
  Frame();
  ASSERT_EQ(ctl->state(), GS::Flying);
  WallAhead(40);
  ASSERT_TRUE(RunUntil([&] { return ctl->state() == GS::Exploded; }, 3));
  EXPECT_EQ(ctl->lastLossReason, DroneController::kObstacleReason);
  EXPECT_EQ(ctl->currentReserves, 0);
  ASSERT_TRUE(ctl->endGamePanel);
  EXPECT_TRUE(ctl->endGamePanel->activeInHierarchy());
  const std::string dump = eng.DumpState();
  EXPECT_NE(dump.find("\"currentReserves\":0"), std::string::npos);
  Seconds(3);
  EXPECT_EQ(ctl->state(), GS::Exploded);  // no fourth drone
}

TEST_F(DefenseScenario, TheExtraDronePerkMakesTheFleetFour) {
  game::SaveManager::Instance()->hasExtraDronePerk = true;
  Play(0, 1);
  EXPECT_EQ(ctl->currentReserves, 4);
}

TEST_F(DefenseScenario, TheTutorialLevelReloadsTwoSecondsAfterAnyLoss) {
  for (int loss = 0; loss < 2; ++loss) {
    PlayWithoutTutorial(0);
    LaunchKamikaze();
    Seconds(1);
    engine::Ref<DroneController> before = ctl;
    if (loss == 0) {
      WallAhead(40);
    } else {
      for (int i = 0; i < 3; ++i) ctl->TakeDamage(game::DronePartType::Body);
    }
    ASSERT_TRUE(RunUntil([&] { return ctl->state() == GS::Exploded; }, 3)) << loss;
    Seconds(1.9f);
    EXPECT_TRUE(before) << loss;
    Seconds(0.2f);
    EXPECT_FALSE(before) << "the scene was reloaded " << loss;
    ASSERT_NE(DroneController::Instance(), nullptr);
  }
}

TEST_F(DefenseScenario, AStrikeDestroysATargetThatReportsOnceThrowsItsDebrisAndLeavesSmoke) {
  Play(0, 1);
  // A second target far off, so the struck one is an intermediate target.
  engine::GameObject* spare =
      eng.Instantiate(*eng.assets().LoadTemplate("Targets/Radar"), {400, 0, 900}, engine::Identity());
  ASSERT_NE(spare, nullptr);
  LaunchKamikaze();
  std::vector<FinalTarget*> targets = eng.FindObjectsOfType<FinalTarget>();
  ASSERT_GE(targets.size(), 2u);
  FinalTarget* t = targets[0] == spare->GetComponent<FinalTarget>() ? targets[1] : targets[0];
  // Moved onto the flight path, 40 ahead, its volume around the drone's height.
  const engine::Vec3 at = ctl->transform().position();
  t->transform().SetPosition({at.x, at.y - 4, at.z + 40});
  const int coins = ctl->currentMatchEarnedCoins;
  ASSERT_TRUE(RunUntil([&] { return t->isTargetHit; }, 3));
  Frame();
  EXPECT_EQ(ctl->state(), GS::Exploded);  // the kamikaze drone is spent on it
  const int paid = ctl->currentMatchEarnedCoins - coins;
  EXPECT_GT(paid, 0);
  for (int i = 0; i < 3; ++i) t->TakeDamage(t->maxHealth);
  t->ManualTriggerHit();
  EXPECT_EQ(ctl->currentMatchEarnedCoins - coins, paid);  // reported once
  ASSERT_NE(game::MissionManager::Instance(), nullptr);
  EXPECT_EQ(game::MissionManager::Instance()->GetDestroyedCount(), 1);

  ASSERT_TRUE(t->destroyedModel);
  std::vector<engine::Vec3> start;
  for (engine::Transform* piece : t->destroyedModel->transform().children())
    start.push_back(piece->position());
  Seconds(0.5f);
  size_t moved = 0, i = 0;
  for (engine::Transform* piece : t->destroyedModel->transform().children()) {
    auto* body = piece->gameObject().GetComponent<engine::Rigidbody>();
    EXPECT_NE(body, nullptr);
    moved += engine::Distance(piece->position(), start[i++]) > 1;
  }
  EXPECT_EQ(moved, start.size());
  Seconds(5);
  ASSERT_TRUE(t->activeSmokeInstance);
  EXPECT_TRUE(t->activeSmokeInstance->activeInHierarchy());
  const std::string dump = eng.DumpState();
  EXPECT_NE(dump.find("\"name\":\"" + t->gameObject().name() + "\",\"isTargetHit\":true"), std::string::npos)
      << dump;
}

}  // namespace
}  // namespace scenario
