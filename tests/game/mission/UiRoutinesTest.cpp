// The mission's UI animations: eased slides and pop-in scales on real time.
#include "MissionFixture.h"
#include "engine/ui/RectTransform.h"

namespace missiontest {
namespace {

using engine::Vec2;
using engine::Vec3;

// Starts a slide or a scale through the HUD, then steps frames and samples the transform on the
// way and at the end. The objects begin inactive, so the tests also see that starting an animation
// shows them.
class UiRoutinesTest : public MissionTest {};

TEST_F(UiRoutinesTest, SlideEasesOutCubicallyAndLandsExactlyEvenWhileTimeIsFrozen) {
  MakeSite(0, 1);
  Frame();
  engine::GameObject* button = eng->CreateObject("Button");
  auto* rect = button->AddComponent<engine::RectTransform>();
  button->SetActive(false);
  rect->anchoredPosition = {0, -300};
  eng->time().timeScale = 0;
  controller->Hud().JuicySlideUI(rect, {0, 150}, 0.3f);
  EXPECT_TRUE(button->activeSelf());
  // Started inside a frame step: the first slice already used this frame's real time.
  const float dt = 1.0f / 60.0f;
  float elapsed = eng->time().unscaledDeltaTime;
  for (int i = 0; i < 10; ++i) {
    const Vec2 p = rect->anchoredPosition;
    const float k = engine::EaseOutCubic(elapsed, 0.3f);
    // The way from -300 to 150 is 450, so k = 0 gives the start and k = 1 the target. Ten frames
    // take about 0.17 s of the 0.3 s, so the samples stay inside the slide.
    EXPECT_NEAR(p.y, -300 + 450 * k, 1e-3f) << i;
    Frame(dt);
    elapsed += dt;
  }
  Frames(30);
  // Compared exactly: the slide must end on the target itself, not close to it.
  EXPECT_EQ(rect->anchoredPosition, Vec2(0, 150));
}

TEST_F(UiRoutinesTest, PopInOvershootsThenSettlesAndScaleAwayHides) {
  MakeSite(0, 1);
  Frame();
  engine::GameObject* settings = eng->CreateObject("Settings");
  settings->transform().SetLocalScale(Vec3(0));
  settings->SetActive(false);
  controller->Hud().JuicyScaleUI(settings, Vec3(1), 0.4f, true);
  EXPECT_TRUE(settings->activeSelf());
  float peak = 0;
  for (int i = 0; i < 40; ++i) {
    Frame();
    peak = std::max(peak, settings->transform().localScale().x);
  }
  EXPECT_GT(peak, 1.05f);
  EXPECT_EQ(settings->transform().localScale(), Vec3(1));

  controller->Hud().JuicyScaleUI(settings, Vec3(0), 0.2f, false);
  // Six frames catch the shrink under way, so a jump straight to zero fails.
  Frames(6);
  const float mid = settings->transform().localScale().x;
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 1);
  Frames(10);
  EXPECT_EQ(settings->transform().localScale(), Vec3(0));
  EXPECT_FALSE(settings->activeSelf());
}

}  // namespace
}  // namespace missiontest
