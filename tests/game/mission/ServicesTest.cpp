// The per-frame services: propellers and blur discs, the exhaust, wing trails, the missile alarm,
// the speedometer and the blinking prompt.
#include "MissionFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/world/DefenseManager.h"
#include "game/world/MissileBehavior.h"

namespace missiontest {
namespace {

using engine::Vec3;

// Drives the controller's per-frame services one call at a time and reads the result off the scene
// objects. MakeSite sets up a level and the first Frame runs the scene start; the siren and the
// prompts are wired before that frame, the rig's parts and the speed label after it. The rig,
// alarm and speedometer tests then set the state or speed by hand and call the service directly.
// The prompt test goes through the play tab and a tap instead.
class ServicesTest : public MissionTest {
 protected:
  // The effect starts out stopped and empty, so emission seen later must come from the service
  // under test.
  engine::ParticleSystem* Effect(const char* name) {
    auto* ps = eng->CreateObject(name)->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->Stop(true);
    return ps;
  }
  engine::Text* Label(const char* name) { return eng->CreateObject(name)->AddComponent<engine::Text>(); }
};

TEST_F(ServicesTest, PropellerSpinFollowsStateAndSpeed) {
  MakeSite(0, 1);
  Frame();
  engine::GameObject* prop = eng->CreateObject("Prop");
  // A changed copy is handed back, so the parts the site already set stay as they were.
  game::DroneRig::Parts parts = controller->Rig().parts();
  parts.propeller = prop;
  parts.propellerAxis = {0, 0, 1};
  controller->Rig().AttachParts(parts);
  const float dt = 1.0f / 60.0f;
  struct Case {
    GS state;
    float speed;
    // Boosting at 5 would give 5 / 80 of 2000, or 125, so the floor of a fifth lifts it to 400.
    float degreesPerSecond;
  } cases[] = {
      {GS::Flying, 40, 2000 * 0.5f},   // half of maxBoostSpeed
      {GS::Boosting, 5, 2000 * 0.2f},  // never below a fifth while under way
      {GS::OutOfFuel, 40, 200},        // windmilling
      {GS::LaunchPrep, 40, 0},
  };
  for (const Case& c : cases) {
    // Back to no rotation, so the angle measured below is the turn of this one call and not a sum
    // over the cases.
    prop->transform().SetLocalRotation(engine::Identity());
    controller->flow().ChangeTo(c.state);
    controller->currentForwardSpeed = c.speed;
    eng->time().deltaTime = dt;
    controller->Rig().AnimatePropeller();
    // The largest turn is 1000 / 60, about 16.7 degrees, far from the half turn where an angle
    // between rotations stops growing. The tolerance of 0.05 degrees a frame equals 3 degrees per
    // second.
    const float turned = engine::Angle(prop->transform().localRotation(), engine::Identity());
    EXPECT_NEAR(turned, c.degreesPerSecond * dt, 0.05f) << DroneController::StateName(c.state);
  }
}

TEST_F(ServicesTest, QuadcopterBlurDiscsShowOnlyWhileTheRotorsTurn) {
  MakeSite(2, 1);
  Frame();
  ASSERT_EQ(controller->Rig().parts().quadPropellerBlurQuads.size(), 2u);
  engine::GameObject* disc = controller->Rig().parts().quadPropellerBlurQuads[0].get();
  EXPECT_FALSE(disc->activeSelf());  // hidden when spawned
  controller->flow().ChangeTo(GS::Boosting);
  controller->Rig().AnimatePropeller();
  EXPECT_TRUE(disc->activeSelf());
  controller->flow().ChangeTo(GS::Exploded);
  controller->Rig().AnimatePropeller();
  EXPECT_FALSE(disc->activeSelf());
}

TEST_F(ServicesTest, ExhaustAndTrailsPlayInFlightAndStopOutsideIt) {
  MakeSite(0, 1);
  Frame();
  auto* exhaust = Effect("Exhaust");
  auto* left = Effect("LeftTrail");
  auto* right = Effect("RightTrail");
  game::DroneRig::Parts parts = controller->Rig().parts();
  parts.mainEngineVFX = exhaust;
  parts.leftWingTrail = left;
  parts.rightWingTrail = right;
  controller->Rig().AttachParts(parts);
  controller->flow().ChangeTo(GS::Flying);
  controller->currentForwardSpeed = 80;  // full speed: r = 1
  controller->Rig().AnimatePropeller();
  controller->Rig().ManageWingTrails();
  EXPECT_TRUE(exhaust->isEmitting());
  EXPECT_FLOAT_EQ(exhaust->emissionRate, 150);
  EXPECT_FLOAT_EQ(exhaust->startSpeed, 30);
  EXPECT_TRUE(left->isEmitting());
  EXPECT_TRUE(right->isEmitting());
  controller->flow().ChangeTo(GS::Won);
  controller->Rig().AnimatePropeller();
  controller->Rig().ManageWingTrails();
  EXPECT_FALSE(exhaust->isEmitting());
  // Particles already in the air must be gone too, which isEmitting alone would not tell.
  EXPECT_EQ(exhaust->particleCount(), 0);
  EXPECT_FALSE(left->isEmitting());
}

TEST_F(ServicesTest, AlarmBlinksTheSirenForNearMissilesAndHitsButNeverOnTheTutorial) {
  eng.assets().Write("sprites/on.png", "");
  MakeSite(0, 1);
  engine::GameObject* siren = eng->CreateObject("Siren");
  controller->Hud().flight.warningSirenImage = siren->AddComponent<engine::Image>();
  controller->Hud().flight.sirenOnSprite = "sprites/on.png";
  controller->Hud().flight.sirenOffSprite = "sprites/off.png";
  Frame();
  controller->flow().ChangeTo(GS::Flying);
  controller->transform().SetPosition({0, 20, 0});
  // An enemy missile of the defence, held still (time stands) at each distance the test gives it.
  eng->CreateObject("Defense")->AddComponent<game::DefenseManager>();
  engine::GameObject* missile = eng->CreateObject("Missile");
  missile->SetTag("Missile");
  missile->transform().SetPosition({0, 20, 100});
  missile->AddComponent<game::MissileBehavior>();
  eng->time().timeScale = 0;
  controller->HandleWarnings();
  EXPECT_FALSE(siren->activeSelf());  // hidden since the scene start, no danger yet

  // 100 away was quiet and 59 must raise the alarm, so the warning distance lies between.
  missile->transform().SetPosition({0, 20, 59});
  bool sawOn = false, sawOff = false;
  for (int i = 0; i < 30; ++i) {
    Frame();
    // Set again after the frame, so the alarm is judged in flight whatever the frame did to the
    // state.
    controller->flow().ChangeTo(GS::Flying);
    controller->HandleWarnings();
    const std::string& shown = siren->GetComponent<engine::Image>()->sprite.path;
    // One frame shows one sprite, so both flags latch over the loop; a siren stuck on either
    // picture fails.
    sawOn = sawOn || shown == "sprites/on.png";
    sawOff = sawOff || shown == "sprites/off.png";
  }
  EXPECT_TRUE(siren->activeSelf());
  EXPECT_TRUE(sawOn);
  EXPECT_TRUE(sawOff);

  // The missile stays at 59, so the level alone now silences the alarm.
  save->currentPlayingLevel = 0;
  controller->HandleWarnings();
  EXPECT_EQ(siren->GetComponent<engine::Image>()->sprite.path, "sprites/off.png");
  EXPECT_TRUE(siren->activeSelf());  // off, but it stays on screen
}

TEST_F(ServicesTest, SpeedometerShowsRoundedKilometresPerHourInPersianDigits) {
  MakeSite(0, 1);
  Frame();
  auto* speed = Label("Speed");
  controller->Hud().flight.speedText = speed;
  struct Case {
    // Units per second, times 3.6 for the display: 0.625 gives 2.25 and shows 2, while -1 gives
    // -3.6 and shows -4, so negatives round to nearest instead of being cut to -3.
    float speed;
    const char* shown;
  } cases[] = {{0, "۰"}, {30, "۱۰۸"}, {80, "۲۸۸"}, {0.625f, "۲"}, {12.5f, "۴۵"}, {-1, "-۴"}};
  for (const Case& c : cases) {
    controller->currentForwardSpeed = c.speed;
    controller->UpdateSpeedometer();
    EXPECT_EQ(speed->text(), c.shown) << c.speed;
  }
}

TEST_F(ServicesTest, PromptsCarryTheirExactTextsAndBlinkOnRealTime) {
  MakeSite(2, 1);
  auto* tap = Label("Tap");
  auto* hold = Label("Hold");
  controller->Hud().launchSite.clickToStartText = tap;
  controller->Hud().launchSite.holdToFlyText = hold;
  Frame();
  controller->SetPlayTabActive(true);
  EXPECT_EQ(tap->text(), game::PersianTextEngine::Fix(DroneController::kTapToStartText));
  eng->time().timeScale = 0;  // blinking goes on while the game is frozen
  // The bounds start reversed, so a steady alpha leaves both at that one value and fails at least
  // one check below.
  float lo = 1, hi = 0;
  for (int i = 0; i < 60; ++i) {
    Frame();
    lo = std::min(lo, tap->color.a);
    hi = std::max(hi, tap->color.a);
  }
  EXPECT_LT(lo, 0.1f);
  EXPECT_GT(hi, 0.9f);
  eng->time().timeScale = 1;
  Tap();
  ASSERT_EQ(controller->state(), GS::LaunchPrep);
  EXPECT_FALSE(tap->gameObject().activeSelf());
  EXPECT_TRUE(hold->gameObject().activeSelf());
  EXPECT_EQ(hold->text(), game::PersianTextEngine::Fix(DroneController::kTouchToFlyText));
}

}  // namespace
}  // namespace missiontest
