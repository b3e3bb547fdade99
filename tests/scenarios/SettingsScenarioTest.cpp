// The settings panel on the real main scene: opened from the pause panel over a frozen flight, its
// button frames sliced, the HUD's settings button showing whether the panel is open, and the
// stored quality level applied again when the scene comes back.
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menus/SettingsManager.h"
#include "support/ScenarioFixture.h"

namespace scenario {
namespace {

using game::SettingsManager;

class SettingsScenario : public ScenarioTest {
 protected:
  SettingsManager& Settings() {
    SettingsManager* s = SettingsManager::Instance();
    EXPECT_NE(s, nullptr);
    return *s;
  }
  static void Click(engine::Button* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->IsInteractable());
    b->onClick.Invoke();
  }
};

TEST_F(SettingsScenario, SettingsFromThePausePanelLeaveTheFlightPausedAndResumable) {
  Play(0, 1);
  LaunchKamikaze();
  Frames(20);
  ctl->PauseGame();
  ASSERT_EQ(GS::Paused, ctl->state());

  Click(ctl->pauseSettingsButton.get());
  EXPECT_TRUE(Settings().IsPanelOpen());
  Seconds(1);  // the panel slides in on real time while the flight stays frozen
  EXPECT_EQ(GS::Paused, ctl->state());
  EXPECT_EQ(0.0f, eng.time().timeScale);
  EXPECT_TRUE(ctl->pausePanel->activeSelf());
  EXPECT_EQ(engine::Vec2(0, 0), Settings().settingsPanel->anchoredPosition);

  Click(Settings().closeButton.get());
  Seconds(1);
  EXPECT_FALSE(Settings().IsPanelOpen());
  EXPECT_FALSE(Settings().settingsPanel->gameObject().activeSelf());
  // Back on the pause panel: the flight goes on from where it stopped.
  EXPECT_TRUE(ctl->pausePanel->activeSelf());
  Click(ctl->resumeButton.get());
  EXPECT_EQ(GS::Flying, ctl->state());
  EXPECT_EQ(1.0f, eng.time().timeScale);
}

TEST_F(SettingsScenario, TheButtonFramesAreSlicedSoTheirRimsKeepTheirWidth) {
  std::vector<engine::Button*> frames{Settings().closeButton.get()};
  for (const auto& q : Settings().qualityButtons) frames.push_back(q.btn.get());
  ASSERT_EQ(5u, frames.size());
  for (engine::Button* b : frames) {
    ASSERT_NE(b, nullptr);
    SCOPED_TRACE(b->gameObject().name());
    auto* image = b->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(engine::ImageType::Sliced, image->type);
    ASSERT_NE(image->sprite.get(), nullptr);
    EXPECT_EQ(engine::Vec4(32), image->sprite->border);  // the frame pictures' corners
  }
}

TEST_F(SettingsScenario, TheHudSettingsButtonShowsWhetherThePanelIsOpen) {
  Play(0, 1);
  Frames(2);  // the launch site's HUD comes back once the menu's opening is over
  engine::Button* button = Settings().settingsTabButton.get();
  ASSERT_NE(button, nullptr);
  auto* image = button->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  const engine::Sprite* closedLook = Settings().settingsNormalSprite.get();
  const engine::Sprite* openLook = Settings().settingsPressedSprite.get();
  ASSERT_NE(closedLook, nullptr);
  ASSERT_NE(openLook, nullptr);
  ASSERT_NE(closedLook, openLook);
  // Each look is its picture in the picture's own colours: nothing darkens it.
  auto expectLook = [&](const engine::Sprite* look, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(look, image->sprite.get());
    EXPECT_EQ(engine::Color::White(), image->color);
    EXPECT_EQ(engine::Color::White(), image->tint());
  };
  expectLook(closedLook, "before the first open");

  TapControl(button);
  ASSERT_TRUE(Settings().IsPanelOpen());
  expectLook(openLook, "while the panel slides in");
  Seconds(1);
  ASSERT_TRUE(button->IsInteractable());
  expectLook(openLook, "while the panel shows");

  TapControl(button);
  EXPECT_FALSE(Settings().IsPanelOpen());
  Seconds(1);
  expectLook(closedLook, "once the panel is closed");
}

TEST_F(SettingsScenario, TheChosenLevelIsAppliedAgainWhenTheSceneComesBack) {
  Play(0, 1);
  Settings().SetQualityLevel(3);
  auto* quality = eng.GetSystem<engine::QualitySettings>();
  ASSERT_NE(quality, nullptr);
  quality->ApplyLevel(0);  // something else changed it meanwhile
  Play(0, 1);
  EXPECT_EQ(3, quality->currentLevel);
  EXPECT_EQ(4, quality->antiAliasing);
  EXPECT_EQ(3, engine::Preferences::Of(eng).GetInt("QualityLevel", -1));
}

}  // namespace
}  // namespace scenario
