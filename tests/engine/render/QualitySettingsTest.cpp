/*
 * Runs ApplyLevel on QualitySettings objects and reads the public fields back, to pin down which
 * knobs each level writes and which it leaves alone. Levels are not full presets: a knob that a
 * level does not write keeps its earlier value, so the result depends on the order of calls. The
 * last test skips levels and checks how the stored shadow fields turn into a map size and a usable
 * cascade count.
 */
#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"

namespace {

using engine::QualitySettings;
using engine::ShadowQuality;
using engine::ShadowResolution;

TEST(QualitySettings, EachLevelSetsItsKnobs) {
  struct Row {
    int level;
    ShadowQuality shadows;
    ShadowResolution resolution;
    float distance;
    int cascades;
    int msaa;
    int textureLimit;
  };
  // From a fresh state, so "unchanged" knobs show the defaults (medium, 50, 1 cascade).
  const Row rows[] = {
      {0, ShadowQuality::Disable, ShadowResolution::Medium, 50, 1, 0, 1},
      {1, ShadowQuality::HardOnly, ShadowResolution::Low, 35, 1, 0, 0},
      {2, ShadowQuality::All, ShadowResolution::Medium, 65, 2, 2, 0},
      {3, ShadowQuality::All, ShadowResolution::High, 110, 4, 4, 0},
  };
  for (const Row& r : rows) {
    // A new object for each row keeps one level's values from leaking into the next row's
    // expectations.
    QualitySettings q;
    q.ApplyLevel(r.level);
    SCOPED_TRACE(r.level);
    EXPECT_EQ(q.shadows, r.shadows);
    EXPECT_EQ(q.shadowResolution, r.resolution);
    EXPECT_EQ(q.shadowDistance, r.distance);
    EXPECT_EQ(q.shadowCascades, r.cascades);
    EXPECT_EQ(q.antiAliasing, r.msaa);
    EXPECT_EQ(q.masterTextureLimit, r.textureLimit);
    EXPECT_EQ(q.vSyncCount, 0);
    EXPECT_EQ(q.targetFrameRate, 60);
    EXPECT_EQ(q.currentLevel, r.level);
  }
}

TEST(QualitySettings, GoingDownToZeroKeepsWhatLevelThreeSet) {
  QualitySettings q;
  q.ApplyLevel(3);
  // Level 0 writes the shadow mode and anti-aliasing but not cascades, resolution or distance, so
  // 4, High and 110 survive from level 3.
  q.ApplyLevel(0);
  EXPECT_EQ(q.shadows, ShadowQuality::Disable);
  EXPECT_EQ(q.shadowCascades, 4);
  EXPECT_EQ(q.shadowResolution, ShadowResolution::High);
  EXPECT_EQ(q.shadowDistance, 110);
  EXPECT_EQ(q.antiAliasing, 0);
}

TEST(QualitySettings, AnOtherIndexOnlySetsSyncAndFrameRate) {
  QualitySettings q;
  q.ApplyLevel(2);
  q.vSyncCount = 1;
  q.targetFrameRate = 30;
  // Both fields were moved off 0 and 60 first, so the checks prove that index 7 writes them, while
  // currentLevel stays at 2.
  q.ApplyLevel(7);
  EXPECT_EQ(q.vSyncCount, 0);
  EXPECT_EQ(q.targetFrameRate, 60);
  EXPECT_EQ(q.antiAliasing, 2);
  EXPECT_EQ(q.currentLevel, 2);
}

TEST(QualitySettings, MapSizesAndCascadeCounts) {
  QualitySettings q;
  const std::pair<ShadowResolution, int> sizes[] = {{ShadowResolution::Low, 1024},
                                                    {ShadowResolution::Medium, 1536},
                                                    {ShadowResolution::High, 2048},
                                                    {ShadowResolution::VeryHigh, 4096}};
  for (auto [res, px] : sizes) {
    q.shadowResolution = res;
    EXPECT_EQ(q.shadowMapSize(), px);
  }
  // Counts come out as 1, 2 or 4 only: 3 drops to 2, 9 is capped at 4 and 0 rises to 1.
  const std::pair<int, int> cascades[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {9, 4}};
  for (auto [asked, got] : cascades) {
    q.shadowCascades = asked;
    EXPECT_EQ(q.cascadeCount(), got) << asked;
  }
}

}  // namespace
