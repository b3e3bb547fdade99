// The guided first mission on the real main scene: the intro film on a fresh install, the five
// prompts with their gestures, the locked menu tabs, the touch blocker, the time-scale changes and
// the last prompt again after a rewind on any level.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/feedback/AudioManager.h"
#include "game/menus/LockedButtonHelper.h"
#include "game/menus/MenuManager.h"
#include "game/menus/SettingsManager.h"
#include "game/tutorial/TutorialPrompts.h"
#include "game/world/DefenseManager.h"
#include "game/world/FinalTarget.h"
#include "support/ScenarioFixture.h"

namespace scenario {
namespace {

using engine::Vec2;
using game::MenuManager;
using game::TutorialManager;

class Tutorial : public ScenarioTest {
 protected:
  TutorialManager& T() {
    TutorialManager* t = TutorialManager::Instance();
    EXPECT_NE(t, nullptr);
    return *t;
  }
  engine::Preferences& Prefs() { return engine::Preferences::Of(eng); }
  // Frames until pred holds, at most limit seconds; false when it never did.
  template <class P>
  bool RunUntil(P pred, float limit) {
    for (int i = 0; i < static_cast<int>(limit * 60) && !pred(); ++i) Frame();
    return pred();
  }
  bool ReachStep(int step, float limit = 10) {
    return RunUntil([&] { return T().currentStep() == step && !T().isTyping(); }, limit);
  }
  // The main scene again on level index 0 as a first run of the game would find it, with the film
  // player given a film of our choosing before the scene starts.
  void FreshStart(const char* film, bool loop) {
    Prefs().SetInt(TutorialManager::kHasSeenIntroVideoKey, 0);
    game::SaveManager::Instance()->currentPlayingLevel = 0;
    eng.scenes().LoadSceneNow(scene);
    T().videoPlayer->url = film;
    T().videoPlayer->isLooping = loop;
    Frame();
    ctl = DroneController::Instance();
  }
  void TapAt(Vec2 at) {
    eng.input().PointerDown(0, at);
    Frame();
    eng.input().PointerUp(0, at);
    Frame();
  }
  bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  engine::Button* Tab(int panel) {
    return MenuManager::Instance()->tabButtons[static_cast<size_t>(panel)].get();
  }
  std::string Prompt(const TutorialManager::Lines& l) { return std::string(l[0]) + "\n" + std::string(l[1]); }
  bool MusicMuted() { return game::AudioManager::Instance()->bgmSource->mute; }
};

TEST_F(Tutorial, AFreshInstallPlaysTheFilmWithTheMusicMutedAndItsSkipButtonAfterTenSecondsThenTheFlowOnce) {
  // The set-up's first start was a fresh install: it marked the film seen at once.
  EXPECT_EQ(Prefs().GetInt(TutorialManager::kHasSeenIntroVideoKey, 0), 1);

  FreshStart("video/test_pattern.mp4", /*loop=*/true);
  EXPECT_EQ(Prefs().GetInt(TutorialManager::kHasSeenIntroVideoKey, 0), 1);
  EXPECT_TRUE(T().isFilmPlaying());
  EXPECT_TRUE(Shown(T().videoPanel));
  EXPECT_TRUE(MusicMuted());
  EXPECT_TRUE(T().areButtonsLocked());
  EXPECT_EQ(T().currentStep(), 0);
  Seconds(9.8f);
  EXPECT_FALSE(Shown(T().skipButton)) << "the skip button shows before ten seconds";
  EXPECT_GT(T().videoProgressSlider->value, 0.0f);
  Seconds(0.3f);
  ASSERT_TRUE(Shown(T().skipButton));
  EXPECT_NE(eng.DumpState().find("\"skipShown\":true"), std::string::npos);

  // Skipped twice (a tap, and the film's own end in the same frame): ended once.
  TapControl(T().skipButton.get());
  T().SkipVideo();
  Frames(2);
  EXPECT_FALSE(T().isFilmPlaying());
  EXPECT_NE(eng.DumpState().find("\"skipShown\":false"), std::string::npos)
      << "the film's skip button is gone";
  EXPECT_FALSE(T().videoPlayer->isPlaying());
  EXPECT_FALSE(Shown(T().videoPanel));
  EXPECT_FALSE(MusicMuted());
  EXPECT_EQ(T().flowStarts(), 1);
  EXPECT_GE(T().currentStep(), 1);
}

TEST_F(Tutorial, AFilmShorterThanTenSecondsEndsWithoutTheSkipButtonAndTheFlowFollows) {
  FreshStart("video/test_pattern.mp4", /*loop=*/false);  // two seconds
  ASSERT_TRUE(T().isFilmPlaying());
  bool skipSeen = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        skipSeen = skipSeen || Shown(T().skipButton);
        return !T().isFilmPlaying();
      },
      5));
  EXPECT_FALSE(skipSeen);
  EXPECT_EQ(T().flowStarts(), 1);
  EXPECT_FALSE(MusicMuted());
}

TEST_F(Tutorial, ALaterRunOnTheFirstLevelGoesStraightToTheFlowWithTheThreeTabsLocked) {
  Play(0, 0);
  EXPECT_FALSE(T().isFilmPlaying());
  EXPECT_EQ(T().flowStarts(), 1);
  EXPECT_TRUE(T().areButtonsLocked());
  for (int panel : {MenuManager::kShopPanel, MenuManager::kGaragePanel, MenuManager::kChallengesPanel}) {
    EXPECT_FALSE(Tab(panel)->enabled()) << panel;
    EXPECT_NE(Tab(panel)->GetComponent<game::LockedButtonHelper>(), nullptr) << panel;
  }
  EXPECT_TRUE(Tab(MenuManager::kPlayPanel)->enabled());
}

TEST_F(Tutorial, ALockedTabPlaysTheErrorSoundAndDoesNothingElse) {
  Play(0, 0);
  ASSERT_TRUE(ReachStep(3));
  T().voiceAudioSource->Stop();  // the prompt's voice-over
  Frame();
  ASSERT_FALSE(T().voiceAudioSource->isPlaying());
  ASSERT_FALSE(game::AudioManager::Instance()->sfxSource->isPlaying());
  TapControl(Tab(MenuManager::kShopPanel));
  EXPECT_TRUE(T().voiceAudioSource->isPlaying());
  EXPECT_FALSE(game::AudioManager::Instance()->sfxSource->isPlaying()) << "the tab's own click sounded";
  EXPECT_EQ(MenuManager::Instance()->currentOpenPanelIndex, MenuManager::kPlayPanel);
  EXPECT_EQ(ctl->state(), GS::PlayTabSelected);
}

TEST_F(Tutorial, TapsWhileAPromptIsTypedReachNeitherTheMenuNorTheGame) {
  Play(0, 0);
  // Where the menu's film button stands on the launch site; it leaves with the launch preparation.
  Vec2 filmButtonAt;
  ASSERT_TRUE(app::Autopilot::ScreenCentre(T().manualPlayButton.get(), filmButtonAt));
  ASSERT_TRUE(ReachStep(3));
  EXPECT_FALSE(Shown(T().touchBlockerPanel));
  // Typed: the prompt's two lines, with no break after the last.
  EXPECT_EQ(T().dialogText->text(), Prompt(game::tutorial::kPrepPrompt));
  // Where the finger taps, the launch is prepared.
  TapAt(T().fingerPosition());
  EXPECT_EQ(ctl->state(), GS::LaunchPrep);

  // The second prompt: while it is typed, neither a tap on the launch site nor one on the menu's
  // film button does anything.
  ASSERT_TRUE(RunUntil([&] { return T().isTyping(); }, 2));
  EXPECT_TRUE(Shown(T().touchBlockerPanel));
  TapAt(T().AnchorA());
  Tap();
  EXPECT_FALSE(T().manualPlayButton->gameObject().activeInHierarchy());
  TapAt(filmButtonAt);
  EXPECT_EQ(ctl->state(), GS::LaunchPrep);
  EXPECT_FALSE(T().isFilmPlaying());
  ASSERT_TRUE(ReachStep(7));
  EXPECT_FALSE(Shown(T().touchBlockerPanel));
  TapAt(T().fingerPosition());  // a short boost
  EXPECT_EQ(ctl->state(), GS::Flying);
}

// The whole guided mission, gesture by gesture, as a player makes them.
TEST_F(Tutorial, TheFivePromptsMoveOnWithTheirGesturesAndTheTimeScaleFollowsThem) {
  Play(0, 0);
  const Vec2 a(540, 0.2f * 1920), b(540, 0.35f * 1920);
  ASSERT_TRUE(ReachStep(3));
  EXPECT_TRUE(T().isFingerShown());
  EXPECT_EQ(T().fingerPosition(), a);
  EXPECT_EQ(T().shownPrompt(), 1);
  TapAt(a);

  // Prompt 2: hold, then let go.
  ASSERT_TRUE(ReachStep(7));
  EXPECT_EQ(T().dialogText->text(), Prompt(game::tutorial::kBoostPrompt));
  EXPECT_EQ(T().fingerPosition(), a);
  eng.input().PointerDown(0, a);
  Frames(60);
  EXPECT_EQ(ctl->state(), GS::Boosting);
  EXPECT_EQ(T().currentStep(), 7);
  eng.input().PointerUp(0, a);
  ASSERT_TRUE(RunUntil([&] { return T().currentStep() == 9; }, 1));
  EXPECT_EQ(ctl->state(), GS::Flying);
  EXPECT_FALSE(T().isFingerShown());
  EXPECT_EQ(T().fingerScale(), 1);

  // Prompt 3: the game frozen while it is typed, then slowed to a tenth.
  ASSERT_TRUE(RunUntil([&] { return T().currentStep() == 12; }, 3));
  EXPECT_EQ(eng.time().timeScale, 0);
  EXPECT_EQ(eng.time().fixedDeltaTime, 0);
  const double gameTime = eng.time().time, physicsTime = eng.time().fixedTime;
  const engine::Vec3 at = ctl->transform().position();
  Frames(20);
  EXPECT_EQ(eng.time().time, gameTime);
  EXPECT_EQ(eng.time().fixedTime, physicsTime);
  EXPECT_EQ(ctl->transform().position(), at);
  ASSERT_TRUE(ReachStep(14, 3));
  EXPECT_FLOAT_EQ(eng.time().timeScale, 0.1f);
  EXPECT_FLOAT_EQ(eng.time().fixedDeltaTime, 0.002f);
  EXPECT_TRUE(T().isFingerShown());
  EXPECT_FLOAT_EQ(T().fingerPosition().y, b.y);
  EXPECT_LE(std::abs(T().fingerPosition().x - b.x), 150.0f);
  // A tap without movement, and a drag up and down, are not the sideways drag.
  TapAt(b);
  eng.input().PointerDown(0, b);
  Frame();
  eng.input().PointerMove(0, b + Vec2(0, 40));
  Frames(2);
  eng.input().PointerUp(0, b + Vec2(0, 40));
  Frames(2);
  EXPECT_EQ(T().currentStep(), 14);
  // A tap whose finger jitters sideways, 3 pixels a frame (0.3 on the axis), is no drag either.
  eng.input().PointerDown(0, b);
  Frame();
  for (float dx : {3.0f, -3.0f, 3.0f, 6.0f}) {
    eng.input().PointerMove(0, eng.input().mousePosition() + Vec2(dx, 0));
    Frame();
  }
  eng.input().PointerUp(0, eng.input().mousePosition());
  Frames(2);
  EXPECT_EQ(T().currentStep(), 14);
  // A drag: 40 pixels, past 3 % of the screen's 1080, in one frame: done, and the next frame
  // moves on.
  eng.input().PointerDown(0, b);
  Frame();
  eng.input().PointerMove(0, b + Vec2(40, 0));
  Frame();
  EXPECT_EQ(T().currentStep(), 14);
  Frame();
  EXPECT_EQ(T().currentStep(), 15);
  eng.input().PointerUp(0, b + Vec2(40, 0));
  ASSERT_TRUE(RunUntil([&] { return T().currentStep() == 17; }, 2));
  EXPECT_EQ(eng.time().timeScale, 1);
  EXPECT_FLOAT_EQ(eng.time().fixedDeltaTime, 0.02f);

  // Prompt 4: the same, up and down.
  ASSERT_TRUE(ReachStep(22, 6));
  EXPECT_EQ(T().shownPrompt(), 4);
  EXPECT_FLOAT_EQ(T().fingerPosition().x, b.x);
  eng.input().PointerDown(0, b);
  Frame();
  eng.input().PointerMove(0, b + Vec2(40, 0));
  Frames(2);
  EXPECT_EQ(T().currentStep(), 22);
  // A sideways drag's wobble of 20 pixels up is no climb; 40 more are.
  eng.input().PointerMove(0, b + Vec2(40, 20));
  Frames(2);
  EXPECT_EQ(T().currentStep(), 22);
  eng.input().PointerMove(0, b + Vec2(40, 60));
  Frames(2);
  EXPECT_EQ(T().currentStep(), 23);
  eng.input().PointerUp(0, b + Vec2(40, 60));

  // Prompt 5: the targets' red arrows, the slow motion, then the menu unlocked.
  ASSERT_TRUE(ReachStep(29, 8));
  EXPECT_EQ(T().dialogText->text(), Prompt(game::tutorial::kFinalTargetPrompt));
  EXPECT_FLOAT_EQ(eng.time().timeScale, 0.15f);
  for (game::FinalTarget* t : eng.FindObjectsOfType<game::FinalTarget>())
    EXPECT_TRUE(Shown(t->redArrowIndicator)) << t->gameObject().name();
  EXPECT_TRUE(T().areButtonsLocked());
  ASSERT_TRUE(RunUntil([&] { return T().currentStep() == TutorialManager::kStepDone; }, 4));
  EXPECT_FALSE(T().areButtonsLocked());
  EXPECT_TRUE(Tab(MenuManager::kShopPanel)->enabled());
  EXPECT_EQ(Tab(MenuManager::kShopPanel)->GetComponent<game::LockedButtonHelper>(), nullptr);
  EXPECT_EQ(eng.time().timeScale, 1);
  EXPECT_FALSE(Shown(T().dialogPanel));
}

TEST_F(Tutorial, APromptOfTwentyAndTwentyFiveCharactersTypesFromItsEndInOnePointTwoSeconds) {
  Play(0, 1);
  static constexpr const char* kLine1 = "abcdefghijklmnopqrst";       // 20
  static constexpr const char* kLine2 = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25
  T().StartRoutine(T().TypewriterAndVoice({kLine1, kLine2}, T().prepVoice));
  EXPECT_TRUE(T().isTyping());
  Frames(17);  // 0.28 s: nothing yet, no voice yet
  EXPECT_EQ(T().dialogText->text(), "");
  EXPECT_FALSE(T().voiceAudioSource->isPlaying());
  Frames(8);  // 0.417 s: the sixth character from the end is shown
  EXPECT_EQ(T().dialogText->text(), "opqrst");
  EXPECT_TRUE(T().voiceAudioSource->isPlaying());
  int frames = 25;
  while (T().isTyping() && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_GE(frames, 72);  // 0.3 s + 45 x 0.02 s = 1.2 s
  EXPECT_LE(frames, 73);
  EXPECT_EQ(T().dialogText->text(), std::string(kLine1) + "\n" + kLine2);
}

TEST_F(Tutorial, SmoothTimeScaleFreezesTheGameExactlyAndBringsItBackExactly) {
  Play(0, 1);
  // Its first step runs at once with this frame's time: a quarter second after 14 more frames.
  T().StartRoutine(T().SmoothTimeScale(0, 0.5f));
  Frames(14);
  EXPECT_NEAR(eng.time().timeScale, 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(eng.time().fixedDeltaTime, 0.02f * eng.time().timeScale);
  Frames(15);
  EXPECT_EQ(eng.time().timeScale, 0);
  EXPECT_EQ(eng.time().fixedDeltaTime, 0);
  const double gameTime = eng.time().time, physicsTime = eng.time().fixedTime;
  Frames(10);
  EXPECT_EQ(eng.time().time, gameTime);
  EXPECT_EQ(eng.time().fixedTime, physicsTime);

  T().StartRoutine(T().SmoothTimeScale(0.1f, 0));
  Frame();
  EXPECT_FLOAT_EQ(eng.time().timeScale, 0.1f);
  T().StartRoutine(T().SmoothTimeScale(1, 1));
  Frames(61);
  EXPECT_EQ(eng.time().timeScale, 1);
  EXPECT_EQ(eng.time().fixedDeltaTime, 0.02f);
}

TEST_F(Tutorial, TheDialogPopsInPastItsSizeAndPopsOutClearingItsText) {
  Play(0, 1);
  T().StartRoutine(T().JuicyPopIn(T().dialogPanel));
  EXPECT_TRUE(Shown(T().dialogPanel));
  // The first step of the animation runs at once, with this frame's time.
  EXPECT_NEAR(T().dialogPanel->transform().localScale().x, TutorialManager::PopInScale(1.0f / 60), 1e-5);
  Frames(17);  // 0.3 s
  EXPECT_NEAR(T().dialogPanel->transform().localScale().x, 1.064f, 0.005f);
  Frames(7);
  EXPECT_EQ(T().dialogPanel->transform().localScale(), engine::Vec3(1));
  T().dialogText->SetText("x");
  T().StartRoutine(T().JuicyPopOut(T().dialogPanel));
  EXPECT_EQ(T().dialogText->text(), "");
  Frames(4);
  EXPECT_LT(T().dialogPanel->transform().localScale().x, 0.7f);
  Frames(6);
  EXPECT_FALSE(Shown(T().dialogPanel));
}

TEST_F(Tutorial, OnAnotherLevelTheTabsStayUnlockedAndOnlyARewindShowsTheLastPrompt) {
  Play(0, 1);
  Frames(120);
  EXPECT_EQ(T().currentStep(), 0);
  EXPECT_FALSE(T().areButtonsLocked());
  EXPECT_FALSE(Shown(T().dialogPanel));
  EXPECT_TRUE(Tab(MenuManager::kShopPanel)->enabled());
  EXPECT_EQ(Tab(MenuManager::kShopPanel)->GetComponent<game::LockedButtonHelper>(), nullptr);

  LaunchKamikaze();
  game::DefenseManager::Instance()->canShoot = false;
  Seconds(1);
  ctl->tutorialMissThreshold = -1e6f;  // an overshoot: the drone is rewound
  Frame();
  ctl->tutorialMissThreshold = 1e6f;
  ASSERT_TRUE(RunUntil([&] { return T().shownPrompt() == 5 && !T().isTyping(); }, 10));
  EXPECT_EQ(T().dialogText->text(), Prompt(game::tutorial::kFinalTargetPrompt));
  EXPECT_FLOAT_EQ(eng.time().timeScale, 0.15f);
  EXPECT_FALSE(T().areButtonsLocked());
  EXPECT_EQ(T().currentStep(), 0);
  ASSERT_TRUE(RunUntil([&] { return !Shown(T().dialogPanel); }, 3));
  Seconds(1.1f);
  EXPECT_EQ(eng.time().timeScale, 1);
}

// A rewind on the first level while the guided flow runs leaves the dialog and the time scale to
// the flow. One before the flow has typed its last prompt is answered by that prompt; one after
// it shows the last prompt again once the flow has ended.
TEST_F(Tutorial,
       ARewindDuringTheGuidedFlowLeavesItToTheFlowAndTheLastPromptFollowsOnlyWhenTheFlowHadShownIt) {
  struct Case {
    int rewindAt;
    bool promptAfterTheEnd;
  };
  for (const Case c : {Case{14, false}, Case{29, true}}) {
    SCOPED_TRACE(c.rewindAt);
    Play(0, 0);
    ASSERT_TRUE(GuideTutorialTo(c.rewindAt));
    const float scale = eng.time().timeScale;
    const int prompt = T().shownPrompt();
    // An overshoot with nothing recorded: the rewind ends at once and calls the tutorial.
    ctl->Rewind().ClearRecording();
    const float threshold = ctl->tutorialMissThreshold;
    ctl->tutorialMissThreshold = -1e6f;
    Frame();
    ctl->tutorialMissThreshold = threshold;
    ASSERT_TRUE(ctl->Rewind().IsRewinding());
    ASSERT_TRUE(RunUntil([&] { return !ctl->Rewind().IsRewinding(); }, 0.2f));
    Frames(20);
    EXPECT_EQ(T().currentStep(), c.rewindAt);
    EXPECT_EQ(T().shownPrompt(), prompt);
    EXPECT_FLOAT_EQ(eng.time().timeScale, scale);

    // The flow to its end, alone: no last prompt before its own, no dialog once it has gone.
    bool intruded = false;
    ASSERT_TRUE(GuideTutorialTo(TutorialManager::kStepDone, [&] {
      const int step = T().currentStep();
      if ((step < TutorialManager::kFinalPromptStep && T().shownPrompt() == 5) ||
          (step >= 31 && step < TutorialManager::kStepDone && Shown(T().dialogPanel)))
        intruded = true;
    }));
    EXPECT_FALSE(intruded);
    EXPECT_EQ(eng.time().timeScale, 1);

    const bool shown = RunUntil([&] { return T().shownPrompt() == 5 && !T().isTyping(); }, 3);
    EXPECT_EQ(shown, c.promptAfterTheEnd);
    if (shown) {
      EXPECT_EQ(T().dialogText->text(), Prompt(game::tutorial::kFinalTargetPrompt));
      EXPECT_FLOAT_EQ(eng.time().timeScale, 0.15f);
      ASSERT_TRUE(RunUntil([&] { return !Shown(T().dialogPanel); }, 3));
      Seconds(1.1f);
      EXPECT_EQ(eng.time().timeScale, 1);
    }
  }
}

TEST_F(Tutorial, TheMenuButtonReplaysTheFilmWithoutAFlowAndGoesOnceTheFirstDroneFlies) {
  Play(0, 1);
  Seconds(0.8f);  // the play panel, with the button, slides in (at once when the menu's opening is over)
  T().videoPlayer->url = "video/test_pattern.mp4";
  ASSERT_TRUE(Shown(T().manualPlayButton));
  TapControl(T().manualPlayButton.get());
  EXPECT_TRUE(T().isFilmPlaying());
  ASSERT_TRUE(RunUntil([&] { return !T().isFilmPlaying(); }, 4));
  Frames(30);
  EXPECT_EQ(T().flowStarts(), 0);
  EXPECT_EQ(T().currentStep(), 0);
  EXPECT_TRUE(Shown(T().manualPlayButton));
  LaunchKamikaze();
  EXPECT_FALSE(Shown(T().manualPlayButton));
}

TEST_F(Tutorial, LeavingTheSceneMidPromptLeavesTheGameAtFullSpeed) {
  Play(0, 0);
  ASSERT_TRUE(ReachStep(3));
  TapAt(T().AnchorA());
  ASSERT_TRUE(ReachStep(7));
  eng.input().PointerDown(0, kSky);
  Frames(60);
  eng.input().PointerUp(0, kSky);
  ASSERT_TRUE(RunUntil([&] { return T().currentStep() == 12; }, 3));
  ASSERT_EQ(eng.time().timeScale, 0);
  Play(0, 1);
  EXPECT_EQ(eng.time().timeScale, 1);
  EXPECT_FLOAT_EQ(eng.time().fixedDeltaTime, 0.02f);
}

// A new player's first run: the autopilot watches the film to its skip button, follows every
// prompt and wins the tutorial.
TEST_F(Tutorial, TheAutopilotFollowsTheTutorialFromAFreshInstallAndWinsTheLevel) {
  FreshStart("video/intro.mp4", /*loop=*/false);
  app::Autopilot pilot(eng, 1);
  ASSERT_TRUE(AutopilotUntil(
      pilot, [&] { return EndScreenShown(); }, 60 * 90))
      << pilot.phase();
  EXPECT_EQ(ctl->state(), GS::Won);
  EXPECT_EQ(T().flowStarts(), 1);
  // The whole flow, to its end, before the win: the menu is unlocked again.
  EXPECT_EQ(T().currentStep(), TutorialManager::kStepDone);
  EXPECT_FALSE(T().areButtonsLocked());
}

}  // namespace
}  // namespace scenario
