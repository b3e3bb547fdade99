// The defence switch and the launch timer, template pool, spread and spawn point of the spawner.
#include <gtest/gtest.h>

#include <set>

#include "WorldFixture.h"
#include "engine/core/Json.h"
#include "game/world/DefenseManager.h"
#include "game/world/MissileBehavior.h"
#include "game/world/MissileSpawner.h"

namespace worldtest {
namespace {

using game::DefenseManager;
using game::MissileBehavior;
using game::MissileSpawner;

// Drives the defence switch and the missile spawner in a headless scene and checks what comes out
// of them. The helpers keep the manager and the spawner in shared fields; the spawner is aimed at
// the fixture's drone, so the controller has to be made before it. Some tests call SpawnMissile
// directly to sample its random choices, others let frames pass so that the timer launches.
constexpr const char* kMissileYaml = R"(name: {NAME}
tag: Missile
components:
  - type: MissileBehavior
)";

class MissileDefenseTest : public WorldTest {
 protected:
  DefenseManager* MakeDefense() {
    defense = eng->CreateObject("Defense")->AddComponent<DefenseManager>();
    return defense;
  }
  // A spawner with n templates named M0, M1, ... aimed at the drone.
  MissileSpawner* MakeSpawner(int templates) {
    spawner = eng->CreateObject("Spawner")->AddComponent<MissileSpawner>();
    for (int i = 0; i < templates; ++i) {
      std::string yaml = kMissileYaml;
      // The names differ so that a launched missile shows which template it came from.
      yaml.replace(yaml.find("{NAME}"), 6, "M" + std::to_string(i));
      spawner->missilePrefabs.push_back(Template("Missiles/M" + std::to_string(i), yaml));
    }
    spawner->playerDrone = drone;
    return spawner;
  }
  int Launched() const { return defense ? defense->missilesLaunched : -1; }

  DefenseManager* defense = nullptr;
  MissileSpawner* spawner = nullptr;
};

TEST_F(MissileDefenseTest, TheTutorialLevelSwitchesTheDefenceOffAndResumeRefusesIt) {
  // Without a save the defence starts on, yet a resume after a pause leaves it off; level only
  // labels that case.
  struct Case {
    bool withSave;
    int level;
    bool afterStart;
    bool afterResume;
  } cases[] = {{true, 0, false, false}, {true, 1, true, true}, {false, 0, true, false}};
  for (const Case& c : cases) {
    test::TestEngine e;
    game::RegisterGameComponents();
    if (c.withSave) {
      auto* s = e->CreateObject("Save")->AddComponent<game::SaveManager>();
      s->savePassword = "x";
      s->currentPlayingLevel = c.level;
    }
    auto* d = e->CreateObject("Defense")->AddComponent<DefenseManager>();
    e.Frames(1);
    EXPECT_EQ(d->canShoot, c.afterStart) << c.withSave << c.level;
    d->PauseDefense();
    EXPECT_FALSE(d->canShoot);
    d->ResumeDefense();
    EXPECT_EQ(d->canShoot, c.afterResume) << c.withSave << c.level;
  }
}

TEST_F(MissileDefenseTest, SpawnIntervalFollowsTheLevelNumber) {
  // Down 0.3 s per level to 2.1 at level 3, then 0.08 per level: level 10 gives 2.1 - 7 * 0.08 =
  // 1.54. Level 19 would give 0.82, but the interval stops at 0.85.
  const std::pair<int, float> cases[] = {{1, 2.7f},   {2, 2.4f},  {3, 2.1f},   {4, 2.02f},
                                         {10, 1.54f}, {18, 0.9f}, {19, 0.85f}, {60, 0.85f}};
  for (auto [level, interval] : cases)
    EXPECT_NEAR(MissileSpawner::CalculateSpawnInterval(level), interval, 1e-5f) << level;
}

TEST_F(MissileDefenseTest, TheTemplatePoolWidensWithTheLevelNumber) {
  MakeSave(0);
  MakeController(GS::Flying);
  MakeSpawner(5);
  Frame();
  struct Case {
    int level;
    std::set<std::string> kinds;
  } cases[] = {{2, {"M0"}}, {4, {"M0", "M1"}}, {8, {"M0", "M1", "M2"}}, {11, {"M0", "M1", "M2", "M3", "M4"}}};
  for (const Case& c : cases) {
    std::set<std::string> seen;
    // No frame runs between these launches, so all 200 are alive when the tags are searched; that
    // many draws make it very unlikely that an allowed template never comes up.
    for (int i = 0; i < 200; ++i) spawner->SpawnMissile(c.level);
    for (engine::GameObject* m : eng->FindGameObjectsWithTag("Missile")) seen.insert(m->name());
    EXPECT_EQ(seen, c.kinds) << c.level;
    MakeDefense()->ClearAllActiveMissiles();
    Frame();
  }
}

TEST_F(MissileDefenseTest, MissilesAppearAheadOfTheDroneWithinTheSpreadAndFaceIt) {
  MakeSave(0);
  MakeController(GS::Flying, {10, 20, 5});
  drone->transform().SetEulerAngles({0, 90, 0});  // heading +X: the spread still runs along world x
  MakeSpawner(1);
  Frame();
  // The spread is 30 - 0.5 * level, never under 5: level 25 gives 17.5, and level 80 would give
  // -10.
  const std::pair<int, float> cases[] = {{1, 29.5f}, {25, 17.5f}, {50, 5}, {80, 5}};
  for (auto [level, spread] : cases) {
    EXPECT_NEAR(MissileSpawner::LateralSpreadForLevel(level), spread, 1e-4f);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 300; ++i) {
      spawner->SpawnMissile(level);
      for (engine::GameObject* m : eng->FindGameObjectsWithTag("Missile")) {
        const engine::Vec3 p = m->transform().position();
        // Ahead along the drone's heading by baseSpawnDistance; world x offset; world y offset.
        EXPECT_NEAR(p.z, 5, 1e-3f);
        // 210 is the drone's x of 10 plus 200 of spawn distance. With the drone heading along +X,
        // the spread changes the distance instead of the side, and z stays 5.
        minX = std::min(minX, p.x - 210);
        maxX = std::max(maxX, p.x - 210);
        minY = std::min(minY, p.y - 20);
        maxY = std::max(maxY, p.y - 20);
        const engine::Vec3 toDrone = engine::Normalized(drone->transform().position() - p);
        EXPECT_GT(glm::dot(m->transform().forward(), toDrone), 0.999f);
        m->GetComponent<MissileBehavior>()->Despawn();
      }
    }
    EXPECT_GE(minX, -spread);
    EXPECT_LE(maxX, spread);
    // The limits above hold for every sample; these two show that the range is really used. For an
    // even draw, the outer tenth on one side stays empty over 300 launches with a chance of about
    // 0.9^300.
    EXPECT_LT(minX, -0.8f * spread);
    EXPECT_GT(maxX, 0.8f * spread);
    EXPECT_GE(minY, -5);
    EXPECT_LE(maxY, 15);
    EXPECT_LT(minY, -4);
    EXPECT_GT(maxY, 14);
  }
}

TEST_F(MissileDefenseTest, TheTimerRunsOnlyInFlightWithTheDefenceOnAndASave) {
  MakeSave(1);  // level number 2: a launch every 2.4 s
  MakeController(GS::Flying);
  MakeDefense();
  MakeSpawner(2);
  Frame();
  // launchedAfter is a running total. The idle steps last 5 s, over two intervals, so a timer that
  // still ran would show. Time carries over: 2.3 + 0.2 passes 2.4 and leaves about 0.1, then 2.45
  // more brings the second launch and 4.8 more the third and fourth.
  struct Step {
    GS state;
    bool canShoot;
    float seconds;
    int launchedAfter;
  } steps[] = {
      {GS::Flying, true, 2.3f, 0},  {GS::Flying, true, 0.2f, 1}, {GS::Boosting, true, 5, 1},
      {GS::Orbiting, true, 5, 1},   {GS::Paused, true, 5, 1},    {GS::Flying, false, 5, 1},
      {GS::Flying, true, 2.45f, 2}, {GS::OutOfFuel, true, 5, 2}, {GS::Flying, true, 4.8f, 4},
  };
  for (const Step& s : steps) {
    controller->flow().ChangeTo(s.state);
    defense->canShoot = s.canShoot;
    Seconds(s.seconds);
    EXPECT_EQ(Launched(), s.launchedAfter) << static_cast<int>(s.state) << " " << s.seconds;
  }
  EXPECT_TRUE(spawner->playerDrone);
}

TEST_F(MissileDefenseTest, TheTimerKeepsItsValueWhileIdleSoTheFirstLaunchAfterAResumeComesEarly) {
  MakeSave(1);
  MakeController(GS::Flying);
  MakeDefense();
  MakeSpawner(1);
  Frame();
  Seconds(2);
  controller->flow().ChangeTo(GS::Paused);
  Seconds(3);
  EXPECT_NEAR(spawner->timer, 2, 0.05f);
  controller->flow().ChangeTo(GS::Flying);
  // About 2 s are on the timer, so 0.5 s more passes 2.4; from zero it would launch nothing.
  Seconds(0.5f);
  EXPECT_EQ(Launched(), 1);
}

TEST_F(MissileDefenseTest, WithoutSaveOrDroneOrTemplatesNothingLaunches) {
  MakeController(GS::Flying);
  MakeDefense();
  MakeSpawner(1);
  // Longer than the longest interval, 2.7 s, so a short wait cannot explain the zero.
  Seconds(4);
  EXPECT_EQ(Launched(), 0);  // no save manager
  MakeSave(1);
  spawner->playerDrone.reset();
  Seconds(4);
  EXPECT_EQ(Launched(), 0);
  spawner->playerDrone = drone;
  spawner->missilePrefabs.clear();
  // Called directly, past the timer, so the empty template list itself has to stop the launch.
  spawner->SpawnMissile(5);
  EXPECT_EQ(Launched(), 0);
  EXPECT_TRUE(eng->FindGameObjectsWithTag("Missile").empty());
}

TEST_F(MissileDefenseTest, EndedMissilesAreReusedAndClearAllEndsEveryLiveMissile) {
  MakeSave(20);
  MakeController(GS::Flying);
  MakeDefense();
  MakeSpawner(1);
  Frame();
  for (int i = 0; i < 4; ++i) spawner->SpawnMissile(21);
  // A missile placed by hand (no spawner) is destroyed instead of pooled.
  engine::GameObject* loose = eng->CreateObject("Loose");
  loose->SetTag("Missile");
  EXPECT_EQ(defense->CountActiveMissiles(), 5);
  // Counted with the four missiles and the loose one. Afterwards just the loose one is gone, as
  // pooled missiles remain objects.
  const size_t objects = eng->objectCount();
  defense->ClearAllActiveMissiles();
  Frame();
  EXPECT_EQ(defense->CountActiveMissiles(), 0);
  EXPECT_EQ(spawner->idleCount(), 4u);
  EXPECT_EQ(eng->objectCount(), objects - 1);
  for (int i = 0; i < 4; ++i) spawner->SpawnMissile(21);
  EXPECT_EQ(eng->objectCount(), objects - 1);  // the four came out of the pool
  EXPECT_EQ(defense->CountActiveMissiles(), 4);
  EXPECT_EQ(spawner->idleCount(), 0u);
  const std::string dump = eng->DumpState();
  // Eight launches though four objects were used twice: reuse counts as a launch.
  EXPECT_NE(
      dump.find("\"defense\":{\"canShoot\":true,\"missilesAlive\":4,\"missilesLaunched\":8,\"dodges\":0}"),
      std::string::npos)
      << dump;
}

}  // namespace
}  // namespace worldtest
