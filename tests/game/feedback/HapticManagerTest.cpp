// The haptic service: its four patterns, the "Vibration" setting, the explosion's fallback, and
// the single instance across scenes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/RecordingVibrator.h"
#include "game/feedback/HapticManager.h"
#include "support/TestEngine.h"

using game::HapticManager;

namespace {

// Checks the haptic service against a vibrator that records what it is asked to play. The fixture
// builds one engine, one recorder and one service per test, and the tests read back the recorded
// patterns, the count of default vibrations and the captured log. Setting failWith, hasVibrator or
// the stored preference before a call selects the path the service takes.
class HapticManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto v = std::make_unique<engine::RecordingVibrator>();
    // The plain pointer has to be taken before the move below, which hands the recorder to the
    // engine and leaves v empty.
    vibrator = v.get();
    engine::Vibrator::Install(*e, std::move(v));
    haptics = e->CreateObject("HapticManager")->AddComponent<HapticManager>();
  }

  test::TestEngine e;
  engine::RecordingVibrator* vibrator = nullptr;
  HapticManager* haptics = nullptr;
};

struct PatternCase {
  const char* name;
  void (*play)(HapticManager&);
  std::vector<int64_t> pattern;
};

const PatternCase kPatterns[] = {
    {"Click", [](HapticManager& h) { h.PlayClickHaptic(); }, {0, 15}},
    {"MenuPanel", [](HapticManager& h) { h.PlayMenuPanelHaptic(); }, {0, 10}},
    {"MissileFire", [](HapticManager& h) { h.PlayMissileFireHaptic(); }, {0, 20}},
    {"Explosion", [](HapticManager& h) { h.PlayExplosionHaptic(); }, {0, 100, 30, 80, 20, 50}},
};

}  // namespace

TEST_F(HapticManagerTest, EachOperationPlaysItsPatternOnceEveryCall) {
  for (const PatternCase& c : kPatterns) {
    SCOPED_TRACE(c.name);
    // The recorder is shared by the whole loop; without this the second case would find four
    // patterns instead of two.
    vibrator->patterns.clear();
    c.play(*haptics);
    c.play(*haptics);
    ASSERT_EQ(2u, vibrator->patterns.size());
    EXPECT_EQ(c.pattern, vibrator->patterns[0]);
    EXPECT_EQ(c.pattern, vibrator->patterns[1]);
  }
  // This count is not cleared in the loop, so zero here covers both calls of each case.
  EXPECT_EQ(0, vibrator->defaultVibrations);
}

TEST_F(HapticManagerTest, VibrationOffTouchesNoVibratorNotEvenTheFallback) {
  engine::Preferences::Of(*e).SetInt("Vibration", 0);
  vibrator->failWith = "motor jammed";  // would trigger the explosion's fallback if it were asked
  engine::LogCapture log;
  for (const PatternCase& c : kPatterns) c.play(*haptics);
  EXPECT_TRUE(vibrator->patterns.empty());
  EXPECT_EQ(0, vibrator->defaultVibrations);
  EXPECT_EQ(0, log.warnings());

  engine::Preferences::Of(*e).SetInt("Vibration", 1);  // read again on every call
  vibrator->failWith.clear();
  haptics->PlayClickHaptic();
  EXPECT_EQ(1u, vibrator->patterns.size());
}

TEST_F(HapticManagerTest, FailuresAreSilentExceptTheExplosionsWhichWarnsAndFallsBack) {
  vibrator->failWith = "service unavailable";
  engine::LogCapture log;
  haptics->PlayClickHaptic();
  haptics->PlayMenuPanelHaptic();
  haptics->PlayMissileFireHaptic();
  // Checked before the explosion is played, so the single warning counted further down can come
  // from nothing else.
  EXPECT_EQ(0, log.warnings());
  EXPECT_EQ(0, vibrator->defaultVibrations);

  haptics->PlayExplosionHaptic();
  EXPECT_EQ(1, log.warnings());
  EXPECT_TRUE(log.Contains("Haptic Error: service unavailable")) << log.text();
  EXPECT_EQ(1, vibrator->defaultVibrations);
}

// A missing motor is not a failure: unlike with failWith, the explosion neither warns nor falls
// back.
TEST_F(HapticManagerTest, PhoneWithoutMotorDoesNothing) {
  vibrator->hasVibrator = false;
  engine::LogCapture log;
  for (const PatternCase& c : kPatterns) c.play(*haptics);
  EXPECT_TRUE(vibrator->patterns.empty());
  EXPECT_EQ(0, vibrator->defaultVibrations);
  EXPECT_EQ(0, log.warnings());
}

// Uses a plain engine instead of the fixture, because the fixture would install a vibrator.
TEST(HapticManagerWithoutVibrator, EveryOperationIsANoOp) {
  test::TestEngine e;
  auto* haptics = e->CreateObject("HapticManager")->AddComponent<HapticManager>();
  for (const PatternCase& c : kPatterns) c.play(*haptics);
  SUCCEED();  // nothing to vibrate, nothing to crash
}

TEST_F(HapticManagerTest, SecondServiceRemovesItselfAndKeepsTheFirst) {
  ASSERT_EQ(haptics, HapticManager::Instance());
  // A Ref turns false once its object is destroyed, which a plain pointer could not show.
  engine::Ref<engine::GameObject> copy(e->CreateObject("HapticManager (copy)"));
  copy->AddComponent<HapticManager>();
  e.Frames(1);
  EXPECT_FALSE(copy);
  EXPECT_EQ(haptics, HapticManager::Instance());
  haptics->PlayClickHaptic();
  EXPECT_EQ(1u, vibrator->patterns.size());
}
