// The finger's tap and hold curves and the dialog's pop-in curve, against their tables worked by
// hand (each interval holds its lower end and not its upper one).
#include <gtest/gtest.h>

#include "game/tutorial/TutorialManager.h"

namespace {

using game::TutorialManager;

struct Point {
  float t;
  float scale;
};

TEST(TutorialCurves, TheTapCurvePressesHoldsSpringsAndRestsEveryOnePointTwoSeconds) {
  const Point points[] = {
      {0, 1},        {0.05f, 0.875f}, {0.1f, 0.75f}, {0.2f, 0.75f}, {0.3f, 0.75f}, {0.35f, 0.95f},
      {0.4f, 1.15f}, {0.45f, 1.075f}, {0.5f, 1},     {0.9f, 1},     {1.2f, 1},     {1.25f, 0.875f},
  };
  for (const Point& p : points) EXPECT_NEAR(TutorialManager::GetJuicyClickScale(p.t), p.scale, 1e-4) << p.t;
}

TEST(TutorialCurves, TheHoldCurvePressesHoldsALongTimeSpringsAndRestsEveryTwoSeconds) {
  const Point points[] = {
      {0, 1},         {0.075f, 0.875f}, {0.15f, 0.75f}, {1.0f, 0.75f}, {1.4f, 0.75f}, {1.475f, 0.95f},
      {1.55f, 1.15f}, {1.625f, 1.075f}, {1.7f, 1},      {1.9f, 1},     {2.0f, 1},     {3.0f, 0.75f},
  };
  for (const Point& p : points) EXPECT_NEAR(TutorialManager::GetJuicyHoldScale(p.t), p.scale, 1e-4) << p.t;
}

TEST(TutorialCurves, ThePopInStartsAtZeroOvershootsToAboutOnePointOhSixAtAThirdOfASecondAndLandsOnOne) {
  EXPECT_NEAR(TutorialManager::PopInScale(0), 0, 1e-5);
  // x = 0.3 / 0.4 - 1 = -0.25: 1 + 2.70158 x^3 + 1.70158 x^2 = 1.064137.
  EXPECT_NEAR(TutorialManager::PopInScale(0.3f), 1.064137f, 1e-4);
  // The peak of the overshoot, about 1.1, is passed before the end.
  EXPECT_GT(TutorialManager::PopInScale(0.25f), 1.08f);
  EXPECT_NEAR(TutorialManager::PopInScale(0.4f), 1, 1e-5);
}

}  // namespace
