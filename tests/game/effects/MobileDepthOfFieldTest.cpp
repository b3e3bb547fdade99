// The depth-of-field effect: its four values, their easing on real time and when it draws.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/effects/MobileDepthOfField.h"
#include "support/TestEngine.h"

namespace {

using game::MobileDepthOfField;

// The effect sits on the same object as a camera and holds a material from which the tests read
// back what would be drawn. SetSettings changes the four values at once, while TransitionSettings
// and FadeBlur ease them over the frames that follow. EffectMaterial shows the outcome: the
// material when the effect draws, null when it is off.
class DepthOfFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* cam = e->CreateObject("Main Camera");
    camera = cam->AddComponent<engine::Camera>();
    dof = cam->AddComponent<MobileDepthOfField>();
    // A material without a shader is enough here, since only its float values are read.
    dof->dofMaterial.asset = engine::Material::Create(nullptr, "DepthOfField");
  }
  // Steps frames of 1/60 s until the predicate holds; the time it took, or -1.
  template <class P>
  float SecondsUntil(P pred, float limit = 3) {
    // The predicate is tried before each step, so a condition that already holds gives 0. Time is
    // counted in steps, not read from the engine.
    for (float t = 0; t < limit; t += 1.0f / 60) {
      if (pred()) return t;
      e.Frames(1);
    }
    return -1;
  }

  test::TestEngine e;
  engine::Camera* camera = nullptr;
  MobileDepthOfField* dof = nullptr;
};

TEST_F(DepthOfFieldTest, PublishesItselfAndAsksTheCameraForDepth) {
  EXPECT_EQ(MobileDepthOfField::Instance(), dof);
  EXPECT_TRUE(camera->depthTexture);
  EXPECT_TRUE(dof->needsDepth());
}

TEST_F(DepthOfFieldTest, DrawsWithTheFourValuesOnlyAboveTheOffStrength) {
  dof->SetSettings(15, 10, 3, 1);
  engine::Material* m = dof->EffectMaterial();
  // The values are written into the assigned material itself, not into a copy.
  ASSERT_EQ(m, dof->dofMaterial.get());
  EXPECT_FLOAT_EQ(m->GetFloat("_FocusDistance"), 15);
  EXPECT_FLOAT_EQ(m->GetFloat("_FocusRange"), 10);
  EXPECT_FLOAT_EQ(m->GetFloat("_FocusFalloff"), 3);
  EXPECT_FLOAT_EQ(m->GetFloat("_BlurAlpha"), 1);
  // The limit itself counts as off: 0.01 draws nothing, 0.011 does.
  for (float alpha : {0.01f, 0.0f, -1.0f}) {
    dof->SetSettings(15, 10, 3, alpha);
    EXPECT_EQ(dof->EffectMaterial(), nullptr) << alpha;
  }
  dof->SetSettings(15, 10, 3, 0.011f);
  EXPECT_NE(dof->EffectMaterial(), nullptr);
}

TEST_F(DepthOfFieldTest, FadeOutPassesHalfAtAQuarterSecondAndSwitchesOffJustBeforeTheEnd) {
  dof->SetSettings(15, 10, 3, 1);
  dof->FadeBlur(0, 0.5f);
  // Smoothstep passes one half at half the time, so a fade of 0.5 s gets there at 0.25 s, give or
  // take a frame and a half.
  const float half = SecondsUntil([&] { return dof->blurAlpha <= 0.5f; });
  EXPECT_NEAR(half, 0.25f, 1.5f / 60);
  // This count starts where the first one stopped, hence the sums below. Smoothstep brings the
  // strength down to 0.01 at about 94% of the time, near 0.47 s.
  const float off = SecondsUntil([&] { return dof->EffectMaterial() == nullptr; });
  EXPECT_GT(half + off, 0.4f);
  EXPECT_LT(half + off, 0.5f);
  // Half a second more takes the fade past its end, where the value must be exactly 0.
  e.Frames(30);
  EXPECT_EQ(dof->blurAlpha, 0);
  EXPECT_FALSE(dof->transitionRoutine.IsRunning());
  // Distance, range and falloff were left where they were.
  EXPECT_EQ(dof->focusDistance, 15);
  EXPECT_EQ(dof->focusRange, 10);
  EXPECT_EQ(dof->focusFalloff, 3);
}

TEST_F(DepthOfFieldTest, EasesOnRealTimeWhileTheGameIsFrozen) {
  e->time().timeScale = 0;
  dof->SetSettings(1.5f, 0.5f, 2, 1);
  dof->TransitionSettings(15, 10, 3, 1, 1.5f);
  e.Frames(45);  // 0.75 s: halfway in time, and smoothstep is symmetric
  // The middle is 8.25. Around it the distance moves about 0.23 a frame, so 0.5 allows for two
  // frames.
  EXPECT_NEAR(dof->focusDistance, (1.5f + 15) / 2, 0.5f);
  // 105 frames in all, 1.75 s, are past the 1.5 s of the transition.
  e.Frames(60);
  EXPECT_EQ(dof->focusDistance, 15);
  EXPECT_EQ(dof->focusRange, 10);
  EXPECT_EQ(dof->focusFalloff, 3);
}

TEST_F(DepthOfFieldTest, ZeroDurationAndAnInactiveObjectBothTakeEffectAtOnce) {
  dof->TransitionSettings(7, 6, 5, 0.4f, 0);
  EXPECT_EQ(dof->focusDistance, 7);
  EXPECT_EQ(dof->blurAlpha, 0.4f);

  dof->gameObject().SetActive(false);
  // No frame is stepped after this call: on an inactive object the values jump to their targets
  // despite the 2 s.
  dof->TransitionSettings(30, 2, 1, 0.9f, 2);
  EXPECT_EQ(dof->focusDistance, 30);
  EXPECT_EQ(dof->focusRange, 2);
  EXPECT_EQ(dof->focusFalloff, 1);
  EXPECT_EQ(dof->blurAlpha, 0.9f);
}

TEST_F(DepthOfFieldTest, ANewTransitionOrSetSettingsStopsTheOldOneWhereItStands) {
  dof->SetSettings(0, 0, 0, 0);
  dof->TransitionSettings(10, 10, 10, 1, 1);
  e.Frames(30);
  const float reached = dof->focusDistance;
  // Half of the second has passed, so the value is near 5; the bounds make sure the ease was
  // caught on its way.
  ASSERT_GT(reached, 1);
  ASSERT_LT(reached, 9);
  // The new ease starts from the values reached, towards 0.
  dof->TransitionSettings(0, 0, 0, 0, 1);
  e.Frames(1);
  // One frame of the new ease moves only a little. Starting again from 10 would fail this check,
  // jumping to 0 the next one.
  EXPECT_LT(dof->focusDistance, reached);
  EXPECT_GT(dof->focusDistance, reached - 1);

  dof->SetSettings(4, 4, 4, 0.5f);
  // 1.5 s outlast the one-second ease; if it still ran, it would have pulled the values to 0.
  e.Frames(90);
  EXPECT_EQ(dof->focusDistance, 4);
  EXPECT_EQ(dof->blurAlpha, 0.5f);
}

TEST_F(DepthOfFieldTest, ASecondEffectInTheSceneGivesWayToTheFirst) {
  engine::GameObject* other = e->CreateObject("Other Camera");
  other->AddComponent<MobileDepthOfField>();
  e.Frames(1);
  EXPECT_EQ(MobileDepthOfField::Instance(), dof);
}

}  // namespace
