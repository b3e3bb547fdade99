// Nitro and shield, the rewind of an overshoot, the revive for diamonds and the UCAV's orbit with
// its missiles, on the real main scene, headless, through the touch input where a player would
// touch.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/mission/CameraFollow.h"
#include "game/mission/drones/DronePart.h"
#include "game/mission/drones/PlayerMissile.h"
#include "game/world/DefenseManager.h"
#include "game/world/FinalTarget.h"
#include "support/ScenarioFixture.h"

namespace {

using engine::Vec3;
using game::DroneController;
using game::DronePartType;
using scenario::GS;

class Combat : public scenario::ScenarioTest {
 protected:
  game::SaveManager& Save() { return *game::SaveManager::Instance(); }
  static bool Visible(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Visible(engine::Component* c) { return c && Visible(&c->gameObject()); }
  static std::string Shown(engine::Text* t) { return t ? t->text() : "<none>"; }
  // A tap on a UI control with a second finger, as a thumb presses a button while the other
  // finger may be steering.
  void TapControl(engine::Component* control, int finger = 1) {
    engine::GameObject* obj = control ? &control->gameObject() : nullptr;
    Frame();  // a control shown this frame is laid out on the next
    ASSERT_TRUE(Visible(obj)) << (obj ? obj->name() : "null");
    auto* rect = obj->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(rect && rect->laidOut() && rect->canvas());
    engine::Vec2 corners[4];
    rect->GetCanvasCorners(corners);
    const engine::Vec2 at = (corners[0] + corners[2]) * 0.5f * rect->canvas()->scaleFactor();
    eng.input().PointerDown(finger, at);
    Frame();
    eng.input().PointerUp(finger, at);
    Frame();
  }
  void NoDefence() {
    if (auto* d = game::DefenseManager::Instance()) d->canShoot = false;
    if (auto* d = game::DefenseManager::Instance()) d->ClearAllActiveMissiles();
  }
  // Keeps a kamikaze drone in the air without reaching anything: high, slow, clear of the target
  // and with fuel to spare.
  void Loiter() {
    NoDefence();
    ctl->tutorialMissThreshold = 1e6f;
    ctl->currentFuel = ctl->maxFuelTime = 1000;
  }
  int Owned(const char* key) { return Save().GetInt("Inventory", key, 0); }
  // From the play tab through the runway take-off to the orbit; false when it never got there.
  bool FlyUcavToOrbit() {
    Tap();
    if (ctl->state() != GS::LaunchPrep) return false;
    Tap();
    for (int i = 0; i < 60 * 30 && ctl->state() != GS::Orbiting; ++i) Frame();
    return ctl->state() == GS::Orbiting;
  }
  engine::GameObject* Trigger() { return eng.FindWithTag("UCAVTrigger"); }
  std::vector<game::FinalTarget*> Standing() {
    std::vector<game::FinalTarget*> out;
    for (auto* t : eng.FindObjectsOfType<game::FinalTarget>())
      if (!t->isTargetHit) out.push_back(t);
    return out;
  }
};

// ---- nitro and shield -----------------------------------------------------------------------------

TEST_F(Combat, TenNitroSecondsGiveBoostsOfThreeThreeThreeAndOneSecondAtDoubleCruise) {
  Play(0, 1);
  ASSERT_EQ(Owned("TotalNitroSeconds"), 10);  // the starter grant
  LaunchKamikaze();
  Loiter();
  const float cruise = ctl->baseForwardSpeed;
  const std::vector<std::pair<int, int>> uses = {{3, 7}, {3, 4}, {3, 1}, {1, 0}};
  for (auto [seconds, left] : uses) {
    ASSERT_TRUE(Visible(ctl->Hud().powerUps.nitroButton));
    TapControl(ctl->Hud().powerUps.nitroButton);
    ASSERT_TRUE(ctl->PowerUps().IsNitroActive()) << seconds;
    EXPECT_EQ(Owned("TotalNitroSeconds"), left);
    EXPECT_FLOAT_EQ(ctl->baseForwardSpeed, 2 * cruise);
    EXPECT_FALSE(ctl->Hud().powerUps.nitroButton->interactable);
    // The tap itself took a frame; the boost ends within one frame of its length.
    Seconds(static_cast<float>(seconds) - 0.1f);
    EXPECT_TRUE(ctl->PowerUps().IsNitroActive()) << seconds;
    Seconds(0.15f);
    EXPECT_FALSE(ctl->PowerUps().IsNitroActive()) << seconds;
    EXPECT_FLOAT_EQ(ctl->baseForwardSpeed, cruise);
    EXPECT_TRUE(ctl->Hud().powerUps.nitroButton->interactable);
  }
  // Nothing owned: the button does nothing.
  TapControl(ctl->Hud().powerUps.nitroButton);
  EXPECT_FALSE(ctl->PowerUps().IsNitroActive());
  EXPECT_EQ(Owned("TotalNitroSeconds"), 0);
}

TEST_F(Combat, TheFlightApproachesTheDoubledCruiseThroughItsSmoothing) {
  Play(0, 1);
  LaunchKamikaze();
  Loiter();
  const float cruise = ctl->baseForwardSpeed;
  ctl->currentForwardSpeed = cruise;
  ctl->PowerUps().UseNitroTactical();
  Frame();
  EXPECT_LT(ctl->currentForwardSpeed, 1.2f * cruise);
  Seconds(2.5f);
  EXPECT_GT(ctl->currentForwardSpeed, 1.8f * cruise);
}

TEST_F(Combat, PressingARunningPowerUpAgainCostsNothing) {
  Play(0, 1);
  Save().SetInt("Inventory", "OwnedShieldsCount", 2);
  LaunchKamikaze();
  Loiter();
  ctl->PowerUps().UseNitroTactical();
  ctl->PowerUps().UseNitroTactical();
  EXPECT_EQ(Owned("TotalNitroSeconds"), 7);
  ctl->PowerUps().UseShieldTactical();
  ctl->PowerUps().UseShieldTactical();
  EXPECT_EQ(Owned("OwnedShieldsCount"), 1);
  EXPECT_TRUE(ctl->PowerUps().IsShieldActive());
  EXPECT_TRUE(Visible(ctl->PowerUps().ShieldSphere()));
}

TEST_F(Combat, AHitUnderNitroCostsNothingAndUnderTheShieldOnlyBurstsIt) {
  Play(0, 1);
  Save().SetInt("Inventory", "OwnedShieldsCount", 1);
  LaunchKamikaze();
  Loiter();
  Seconds(0.6f);  // past the hit zones' immunity after the launch

  // Both up: the nitro lets the hit pass and the shield survives it.
  ctl->PowerUps().UseNitroTactical();
  TapControl(ctl->Hud().powerUps.shieldButton);
  ASSERT_TRUE(ctl->PowerUps().IsShieldActive());
  game::DronePart::DamageDrone(game::DronePart::PartType::LeftWing);
  EXPECT_EQ(ctl->hitCount, 0);
  EXPECT_FALSE(ctl->isLeftWingDamaged);
  EXPECT_TRUE(ctl->PowerUps().IsShieldActive());

  // Shield alone: the hit bursts it and does nothing else.
  Seconds(3.1f);
  ASSERT_FALSE(ctl->PowerUps().IsNitroActive());
  game::DronePart::DamageDrone(game::DronePart::PartType::Body);
  EXPECT_EQ(ctl->hitCount, 0);
  EXPECT_FALSE(ctl->isBodyDamaged);
  EXPECT_FALSE(ctl->PowerUps().IsShieldActive());
  EXPECT_FALSE(Visible(ctl->PowerUps().ShieldSphere()));
  EXPECT_TRUE(ctl->Hud().powerUps.shieldButton->interactable);

  // Neither: the hit counts.
  game::DronePart::DamageDrone(game::DronePart::PartType::Body);
  EXPECT_EQ(ctl->hitCount, 1);
  EXPECT_TRUE(ctl->isBodyDamaged);
}

TEST_F(Combat, TheShieldLastsSevenSecondsOfRealTime) {
  Play(0, 1);
  Save().SetInt("Inventory", "OwnedShieldsCount", 1);
  LaunchKamikaze();
  Loiter();
  ctl->PowerUps().UseShieldTactical();
  Seconds(6.9f);
  EXPECT_TRUE(ctl->PowerUps().IsShieldActive());
  Seconds(0.2f);
  EXPECT_FALSE(ctl->PowerUps().IsShieldActive());
  EXPECT_FALSE(Visible(ctl->PowerUps().ShieldSphere()));
}

TEST_F(Combat, APauseDuringNitroDoesNotStretchIt) {
  Play(0, 1);
  LaunchKamikaze();
  Loiter();
  ctl->PowerUps().UseNitroTactical();
  Seconds(1);
  ctl->PauseGame();
  ASSERT_EQ(ctl->state(), GS::Paused);
  Seconds(2.1f);  // frozen game time, real time runs on
  EXPECT_FALSE(ctl->PowerUps().IsNitroActive());
  ctl->ResumeGame();
  Frame();
  EXPECT_FALSE(ctl->PowerUps().IsNitroActive());
}

TEST_F(Combat, TheLossOfTheDroneEndsBothPowerUpsAndFreesTheirButtons) {
  Play(0, 1);
  Save().SetInt("Inventory", "OwnedShieldsCount", 1);
  LaunchKamikaze();
  Loiter();
  ctl->PowerUps().UseNitroTactical();
  ctl->PowerUps().UseShieldTactical();
  ctl->ExplodeDrone(DroneController::kObstacleReason);
  Frame();
  EXPECT_FALSE(ctl->PowerUps().IsNitroActive());
  EXPECT_FALSE(ctl->PowerUps().IsShieldActive());
  EXPECT_FALSE(Visible(ctl->PowerUps().ShieldSphere()));
  EXPECT_TRUE(ctl->Hud().powerUps.nitroButton->interactable);
  EXPECT_TRUE(ctl->Hud().powerUps.shieldButton->interactable);
  EXPECT_FALSE(Visible(ctl->Hud().powerUps.powerupsRootPanel));
}

// ---- rewind -------------------------------------------------------------------------------------

TEST_F(Combat, AnOvershootAfterAThousandFramesRewindsThroughFrames999To3AndFliesOnFromThere) {
  Play(0, 0);  // the tutorial level: no missiles, no fuel used
  LaunchKamikaze();
  ctl->tutorialMissThreshold = 1e6f;
  // High, slow and wide of the target, so that a thousand frames reach nothing.
  ctl->baseForwardSpeed = ctl->currentForwardSpeed = 4;
  ctl->transform().SetPosition(ctl->startPosition + Vec3(35, 30, 0));
  ctl->Rewind().ClearRecording();

  std::vector<Vec3> flown;
  for (int i = 0; i < 999; ++i) {
    Frame();
    flown.push_back(ctl->transform().position());
  }
  ASSERT_EQ(ctl->Rewind().RecordedFrames(), 999);
  ASSERT_FALSE(ctl->Rewind().IsRewinding());
  // The thousandth frame flies past the target by the margin and starts the rewind.
  ctl->tutorialMissThreshold = -1e6f;
  Frame();
  flown.push_back(ctl->transform().position());
  ASSERT_TRUE(ctl->Rewind().IsRewinding());
  EXPECT_EQ(ctl->Rewind().RecordedFrames(), 1000);
  ctl->tutorialMissThreshold = 1e6f;
  EXPECT_EQ(ctl->state(), GS::Flying);
  EXPECT_NE(eng.DumpState().find("\"isRewinding\":true"), std::string::npos);

  // Frame 999 was set when the rewind started; each frame after it plays the pose 6 frames older.
  std::vector<int> played = {999};
  EXPECT_LT(engine::Distance(ctl->transform().position(), flown[999]), 1e-4f);
  for (int guard = 0; guard < 400 && ctl->Rewind().IsRewinding(); ++guard) {
    const float speedBefore = ctl->currentForwardSpeed;
    Frame();
    if (!ctl->Rewind().IsRewinding()) break;
    EXPECT_FLOAT_EQ(ctl->currentForwardSpeed, speedBefore);  // the flight stands still meanwhile
    const int expect = played.back() - 6;
    EXPECT_LT(engine::Distance(ctl->transform().position(), flown[static_cast<size_t>(expect)]), 1e-4f)
        << expect;
    played.push_back(expect);
  }
  EXPECT_FALSE(ctl->Rewind().IsRewinding());
  ASSERT_EQ(played.back(), 3);
  EXPECT_EQ(played.size(), 167u);
  EXPECT_EQ(ctl->Rewind().RecordedFrames(), 0);

  // Flight goes on from frame 3's pose at the speed it had.
  const Vec3 resumed = flown[3];
  const Vec3 before = ctl->transform().position();
  EXPECT_LT(engine::Distance(before, resumed), ctl->currentForwardSpeed / 60 * 1.5f);
  Frame();
  EXPECT_EQ(ctl->state(), GS::Flying);
  EXPECT_GT(ctl->transform().position().z, before.z);
  EXPECT_EQ(ctl->Rewind().RecordedFrames(), 1);
}

TEST_F(Combat, TheRecordingKeepsOnlyTheLast1500FramesAndHidesThePowerUpsWhileItPlays) {
  Play(0, 0);
  LaunchKamikaze();
  ctl->tutorialMissThreshold = 1e6f;
  ctl->baseForwardSpeed = ctl->currentForwardSpeed = 2;
  ctl->transform().SetPosition(ctl->startPosition + Vec3(35, 30, 0));
  Frames(1600);
  EXPECT_EQ(ctl->Rewind().RecordedFrames(), 1500);
  EXPECT_EQ(ctl->Rewind().RecordedCameraFrames(), 1500);
  ctl->tutorialMissThreshold = -1e6f;
  Frame();
  ctl->tutorialMissThreshold = 1e6f;
  Frame();
  ASSERT_TRUE(ctl->Rewind().IsRewinding());
  EXPECT_FALSE(Visible(ctl->Hud().powerUps.powerupsRootPanel));
  EXPECT_FALSE(ctl->cameraFollow->enabled());
  int frames = 1;
  while (ctl->Rewind().IsRewinding() && frames < 400) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 250);  // 1500 recorded frames at 6 per played frame
  EXPECT_TRUE(ctl->cameraFollow->enabled());
}

// ---- revive -------------------------------------------------------------------------------------

TEST_F(Combat, ARevivePaysTheRisingPriceAndReturnsAFullFleetInFlightWithAShield) {
  Play(0, 1);
  const std::string fullFleet = Shown(ctl->Hud().flight.reservesText);
  Save().diamonds = 0;
  // The whole fleet of three is lost; the reserves come back on the launcher, already prepared.
  for (int drone = 0; drone < 3; ++drone) {
    if (drone == 0) {
      LaunchKamikaze();
    } else {
      ASSERT_EQ(ctl->state(), GS::LaunchPrep);
      eng.input().PointerDown(0, kSky);
      Frames(60);
      eng.input().PointerUp(0, kSky);
      Frame();
      ASSERT_EQ(ctl->state(), GS::Flying);
    }
    NoDefence();
    ctl->ExplodeDrone(DroneController::kObstacleReason);
    if (drone < 2) Seconds(2.7f);
  }
  ASSERT_TRUE(Visible(ctl->reviveButtonObj));
  ASSERT_NE(Shown(ctl->Hud().flight.reservesText), fullFleet);

  // No diamonds: nothing happens.
  TapControl(ctl->reviveButtonObj, 0);
  EXPECT_EQ(ctl->state(), GS::Exploded);
  EXPECT_TRUE(Visible(ctl->endGamePanel));
  EXPECT_EQ(ctl->Rewind().ReviveCost(), 1);

  Save().diamonds = 5;
  const Vec3 startPoint = ctl->kamikazeStartPoint->transform().position();
  TapControl(ctl->reviveButtonObj, 0);
  EXPECT_EQ(Save().diamonds, 4);
  EXPECT_EQ(ctl->Rewind().ReviveCost(), 2);
  EXPECT_FALSE(Visible(ctl->endGamePanel));
  EXPECT_EQ(ctl->currentReserves, 3);
  EXPECT_EQ(Shown(ctl->Hud().flight.reservesText), fullFleet);
  EXPECT_EQ(ctl->state(), GS::Flying);
  EXPECT_TRUE(ctl->PowerUps().IsShieldActive());
  EXPECT_TRUE(Visible(ctl->PowerUps().ShieldSphere()));
  EXPECT_EQ(ctl->hitCount, 0);
  EXPECT_FLOAT_EQ(ctl->currentFuel, ctl->maxFuelTime);
  EXPECT_EQ(ctl->missionResult(), "");
  // On its start point at cruise speed, without a booster run.
  EXPECT_LT(engine::Distance(ctl->transform().position(), startPoint), 1.0f);
  EXPECT_GE(ctl->currentForwardSpeed, ctl->baseForwardSpeed * 0.95f);
  EXPECT_FALSE(Visible(ctl->jetBooster));
  EXPECT_NE(eng.DumpState().find("\"currentLevelReviveCost\":2"), std::string::npos);
  // The free shield lasts its full seven seconds.
  NoDefence();
  ctl->currentFuel = ctl->maxFuelTime = 1000;
  ctl->tutorialMissThreshold = 1e6f;
  ctl->transform().SetPosition(ctl->transform().position() + Vec3(40, 30, 0));
  Seconds(6.9f);
  EXPECT_TRUE(ctl->PowerUps().IsShieldActive());
  Seconds(0.2f);
  EXPECT_FALSE(ctl->PowerUps().IsShieldActive());
}

// ---- UCAV ---------------------------------------------------------------------------------------

class Ucav : public Combat {
 protected:
  static constexpr int kUcav = 3;
};

TEST_F(Ucav, ReachesTheOrbitWithFuelToFightAndCirclesTheTriggerNotTheAim) {
  Play(kUcav, 1);
  ASSERT_TRUE(ctl->isCurrentDroneUCAV);
  ASSERT_NE(Trigger(), nullptr);
  ASSERT_TRUE(FlyUcavToOrbit());
  EXPECT_GT(ctl->currentFuel, 4.0f);  // seconds left to fight
  const Vec3 centre = Trigger()->transform().position();
  EXPECT_EQ(ctl->Ucav().OrbitCenter(), centre);
  EXPECT_EQ(ctl->Ucav().LookPoint(), centre);
  EXPECT_TRUE(Visible(ctl->Hud().ucav.ucavCombatUI));
  EXPECT_FALSE(Visible(ctl->Hud().powerUps.powerupsRootPanel));
  EXPECT_FALSE(ctl->cameraFollow->enabled());
  for (auto* t : Standing()) EXPECT_TRUE(t->healthBarCanvas && t->healthBarCanvas->activeSelf());

  // Moving the aim leaves the circle where it is.
  ctl->Ucav().AimAt(centre + Vec3(100, 0, 0));
  Seconds(2);
  const engine::Camera* cam = engine::Camera::Main(eng);
  const Vec3 c = cam->transform().position();
  EXPECT_NEAR(std::hypot(c.x - centre.x, c.z - centre.z), ctl->Ucav().OrbitRadius(), 3.0f);
  EXPECT_NEAR(c.y, centre.y + ctl->Ucav().OrbitHeight(), 1.0f);
  EXPECT_NEAR(ctl->Ucav().OrbitAngle(), 5 * (2 + 1.0f / 60), 0.3f);
  // The screen centre is the aim point.
  const Vec3 toAim = glm::normalize(ctl->Ucav().LookPoint() - c);
  EXPECT_GT(glm::dot(cam->transform().forward(), toAim), 0.995f);
}

// Every level past the tutorial: the UCAV reaches its orbit point with seconds to fight, and every
// target lies within the aim's reach of the circle's centre.
TEST_F(Ucav, EveryLevelsOrbitPointLeavesTimeToFightAndEveryTargetInReach) {
  for (int level = 1; level < 12; ++level) {
    Play(kUcav, level);
    WaitForEnergy();  // eleven launches cost more than the pool holds
    ASSERT_NE(Trigger(), nullptr) << level;
    ASSERT_TRUE(FlyUcavToOrbit()) << level;
    EXPECT_GT(ctl->currentFuel, 5.0f) << level;
    std::printf("level %d: orbit reached with %.2f s of fuel\n", level + 1, ctl->currentFuel);
    for (auto* t : Standing())
      EXPECT_LT(engine::Distance(t->transform().position(), ctl->Ucav().OrbitCenter()),
                game::UcavOrbit::kMaxAimDistance)
          << level;
  }
}

TEST_F(Ucav, DraggingMovesTheAimAgainstTheFingerAndNeverBeyond150) {
  Play(kUcav, 1);
  ASSERT_TRUE(FlyUcavToOrbit());
  ctl->currentFuel = 1000;
  const Vec3 centre = ctl->Ucav().OrbitCenter();
  const engine::Camera* cam = engine::Camera::Main(eng);
  const Vec3 right = [&] {
    Vec3 r = cam->transform().right();
    r.y = 0;
    return glm::normalize(r);
  }();
  // A short drag to the right moves the aim to the left on the ground.
  engine::Vec2 at{540, 1100};
  eng.input().PointerDown(0, at);
  Frame();
  at.x += 20;
  eng.input().PointerMove(0, at);
  Frame();
  EXPECT_LT(glm::dot(ctl->Ucav().LookPoint() - centre, right), -1.0f);
  EXPECT_FLOAT_EQ(ctl->Ucav().LookPoint().y, centre.y);
  // A long steady drag, then circles: the aim stops on the sphere and stays inside it.
  float farthest = 0;
  auto check = [&](int i) {
    const float d = engine::Distance(ctl->Ucav().LookPoint(), centre);
    farthest = std::max(farthest, d);
    ASSERT_LE(d, 150.0f + 1e-3f) << i;
  };
  for (int i = 0; i < 240; ++i) {
    at.x = std::max(at.x - 4, 1.0f);
    eng.input().PointerMove(0, at);
    Frame();
    check(i);
  }
  for (int i = 0; i < 300; ++i) {
    const float a = static_cast<float>(i) * 0.07f;
    at = engine::Vec2(540 + 300 * std::cos(a), 1100 + 300 * std::sin(a));
    eng.input().PointerMove(0, at);
    Frame();
    check(i);
  }
  EXPECT_GT(farthest, 149.9f);
  eng.input().PointerUp(0, at);
  Frame();
  // A press that begins on a fire button does not drag the aim.
  ASSERT_EQ(ctl->state(), GS::Orbiting);
  const Vec3 aim = ctl->Ucav().LookPoint();
  ctl->Ucav().SetInventory({0, 0, 1});  // something left, so the mission goes on
  TapControl(ctl->Hud().ucav.normalFireButton, 0);
  EXPECT_EQ(ctl->state(), GS::Orbiting);
  EXPECT_EQ(ctl->Ucav().LookPoint(), aim);
}

TEST_F(Ucav, TwoNormalMissilesDestroyAOneColliderTargetAndWin) {
  Play(kUcav, 1);
  ASSERT_TRUE(FlyUcavToOrbit());
  auto standing = Standing();
  ASSERT_EQ(standing.size(), 1u);
  game::FinalTarget* target = standing[0];
  ctl->Ucav().AimAt(target->transform().position());
  TapControl(ctl->Hud().ucav.normalFireButton, 0);
  for (int i = 0; i < 180 && eng.FindObjectOfType<game::PlayerMissile>(); ++i) Frame();
  EXPECT_FALSE(target->isTargetHit);
  EXPECT_FLOAT_EQ(target->currentHealth, 0.5f * target->maxHealth);
  TapControl(ctl->Hud().ucav.normalFireButton, 0);
  for (int i = 0; i < 180 && eng.FindObjectOfType<game::PlayerMissile>(); ++i) Frame();
  // The last target fell: the victory (which stands it up again for the replay of the hit).
  EXPECT_EQ(ctl->state(), GS::Won);
  EXPECT_EQ(ctl->missionResult(), "won");
  EXPECT_EQ(ctl->Ucav().inventory().freeNormal, 4);
}

TEST_F(Ucav, FreeMissilesGoFirstAndOnlyBoughtOnesAreSaved) {
  Save().SetInt("Inventory", "NormalMissileAmmo", 3);
  Save().SetInt("Inventory", "FirstTimeAmmo", 0);
  Play(kUcav, 1);
  ASSERT_TRUE(FlyUcavToOrbit());
  ctl->currentFuel = 1000;
  EXPECT_EQ(Shown(ctl->Hud().ucav.normalMissileAmmoText), "۹");
  // Far from every target, so that nothing ends the mission meanwhile.
  ctl->Ucav().AimAt(ctl->Ucav().OrbitCenter() + Vec3(0, 0, -140));
  for (int shot = 0; shot < 6; ++shot) ctl->Ucav().FireUCAVMissile(false);
  EXPECT_EQ(ctl->Ucav().inventory().freeNormal, 0);
  EXPECT_EQ(ctl->Ucav().inventory().purchasedNormal, 3);
  EXPECT_EQ(Owned("NormalMissileAmmo"), 3);
  ctl->Ucav().FireUCAVMissile(false);
  EXPECT_EQ(ctl->Ucav().inventory().purchasedNormal, 2);
  EXPECT_EQ(Owned("NormalMissileAmmo"), 2);
  EXPECT_EQ(Shown(ctl->Hud().ucav.normalMissileAmmoText), "۲");
  // Without premium missiles the premium button does nothing.
  ctl->Ucav().FireUCAVMissile(true);
  EXPECT_EQ(Owned("PremiumMissileAmmo"), 0);
  EXPECT_NE(eng.DumpState().find("\"purchasedNormalMissiles\":2"), std::string::npos);
}

TEST_F(Ucav, OutOfMissilesWithATargetStandingLosesOnlyAfterTheLastMissileHasBurst) {
  Play(kUcav, 1);
  ASSERT_TRUE(FlyUcavToOrbit());
  ctl->currentFuel = 1000;
  ctl->Ucav().SetInventory({1, 0, 0});
  ctl->Ucav().AimAt(ctl->Ucav().OrbitCenter() + Vec3(0, 0, -140));
  ctl->Ucav().FireUCAVMissile(false);
  int inFlight = 0;
  while (eng.FindObjectOfType<game::PlayerMissile>() && inFlight < 600) {
    ASSERT_EQ(ctl->state(), GS::Orbiting) << inFlight;
    Frame();
    ++inFlight;
  }
  EXPECT_GT(inFlight, 10);
  Frame();
  EXPECT_EQ(ctl->state(), GS::Exploded);
  ASSERT_TRUE(Visible(ctl->endGamePanel));
  EXPECT_EQ(Shown(ctl->reasonText),
            std::string(DroneController::kDefeatReasonPrefix) +
                "\uFE95\uFE8E\uFEE4\uFEEC\uFEE3 \uFEE5\uFE8E\uFBFE\uFE8E\uFB58 \uFEDE\uFBFF\uFEDF\uFEA9 "
                "\uFEEA\uFE91\n!\uFEAA\uFEE7\uFE8E\uFEE3 \uFEE2\uFEDF\uFE8E\uFEB3 \uFEE6\uFEE4\uFEB7\uFEA9 "
                "\uFEE9\uFE8E\uFB95\uFBFE\uFE8E\uFB58");
}

TEST_F(Ucav, AMissileFiredIntoTheSkyBurstsAtTheEndOfItsLifetime) {
  Play(kUcav, 1);
  ASSERT_TRUE(FlyUcavToOrbit());
  ctl->currentFuel = 1000;
  ctl->Ucav().SetInventory({1, 0, 0});
  ctl->Ucav().AimAt(ctl->Ucav().OrbitCenter() + Vec3(0, 5000, 0));
  ctl->Ucav().FireUCAVMissile(false);
  auto* missile = eng.FindObjectOfType<game::PlayerMissile>();
  ASSERT_NE(missile, nullptr);
  const float lifetime = missile->maxLifetime;
  Seconds(lifetime - 0.2f);
  EXPECT_NE(eng.FindObjectOfType<game::PlayerMissile>(), nullptr);
  Seconds(0.4f);
  EXPECT_EQ(eng.FindObjectOfType<game::PlayerMissile>(), nullptr);
  Frame();
  EXPECT_EQ(ctl->state(), GS::Exploded);
}

TEST_F(Ucav, AtALowFrameRateAMissileStillBurstsOnItsAimPoint) {
  Play(kUcav, 1);
  ASSERT_TRUE(FlyUcavToOrbit());
  ctl->currentFuel = 1000;
  auto standing = Standing();
  ASSERT_FALSE(standing.empty());
  ctl->Ucav().AimAt(standing[0]->transform().position());
  ctl->Ucav().SetInventory({ctl->Ucav().inventory().freeNormal, ctl->Ucav().inventory().purchasedNormal, 1});
  ctl->currentFuel = 1000;
  ctl->Ucav().FireUCAVMissile(true);
  for (int i = 0; i < 40 && eng.FindObjectOfType<game::PlayerMissile>(); ++i) eng.Step(0.25f);
  EXPECT_EQ(eng.FindObjectOfType<game::PlayerMissile>(), nullptr);
  EXPECT_EQ(ctl->state(), GS::Won);  // a premium missile destroys outright
}

}  // namespace

// ---- the autopilot ----------------------------------------------------------------------------

namespace {

class AutopilotCombat : public Combat {};

TEST_F(AutopilotCombat, FliesTheUcavToVictoryOnThreeLevels) {
  for (int level : {1, 4, 8}) {
    int wins = 0;
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      eng.random() = engine::Random(seed);
      Play(3, level);
      app::Autopilot pilot(eng, seed);
      ASSERT_TRUE(AutopilotUntil(
          pilot, [&] { return EndScreenShown(); }, 60 * 60))
          << level << " " << seed << " " << pilot.phase();
      wins += ctl->missionResult() == "won" ? 1 : 0;
    }
    EXPECT_GE(wins, 2) << "level index " << level;
  }
}

TEST_F(AutopilotCombat, SpendsANitroOnAMissileClosingIn) {
  Play(0, 1);
  app::Autopilot pilot(eng, 3);
  ASSERT_TRUE(AutopilotUntil(
      pilot, [&] { return ctl->PowerUps().IsNitroActive() || EndScreenShown(); }, 60 * 60));
  EXPECT_TRUE(ctl->PowerUps().IsNitroActive());
  EXPECT_EQ(Owned("TotalNitroSeconds"), 7);
  bool missileNear = false;
  for (engine::GameObject* m : eng.FindGameObjectsWithTag("Missile"))
    missileNear =
        missileNear || engine::Distance(m->transform().position(), ctl->transform().position()) < 30;
  EXPECT_TRUE(missileNear);
}

TEST_F(AutopilotCombat, RevivesOnceWhenItHasTheDiamonds) {
  Play(0, 1);
  Save().diamonds = 5;
  app::Autopilot pilot(eng, 4);
  ASSERT_TRUE(AutopilotUntil(
      pilot, [&] { return ctl->state() == GS::Flying; }, 60 * 10));
  ctl->currentReserves = 1;
  ctl->ExplodeDrone(DroneController::kObstacleReason);
  ASSERT_TRUE(Visible(ctl->reviveButtonObj));
  engine::Ref<DroneController> first = ctl;
  ASSERT_TRUE(AutopilotUntil(
      pilot, [&] { return ctl->state() == GS::Flying; }, 60 * 30));
  EXPECT_TRUE(first) << pilot.phase();
  // Paid (its diamonds may meanwhile be topped up by a free one from a video).
  EXPECT_EQ(ctl->Rewind().ReviveCost(), 2);
  EXPECT_TRUE(ctl->PowerUps().IsShieldActive());
  // The second defeat in the same mission (the revive refilled the fleet): it goes on to try the
  // level again. (A ready video may be watched for its bonus first.)
  ctl->currentReserves = 1;
  ctl->ExplodeDrone(DroneController::kObstacleReason);
  engine::Ref<DroneController> lost = ctl;
  bool revivedAgain = false;
  ASSERT_TRUE(AutopilotUntil(
      pilot,
      [&] {
        revivedAgain = revivedAgain || (lost && lost->state() == GS::Flying);
        return !lost;
      },
      60 * 30));
  EXPECT_FALSE(revivedAgain);
}

}  // namespace
