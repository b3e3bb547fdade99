// The replay recorder and its playback on a small scene: the bounded queue and its length, the
// playback pace, the news report chosen for a level, and a replay with its pieces missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/text/PersianTextEngine.h"
#include "game/world/ReplaySystem.h"

namespace {

using engine::Vec3;
using game::ReplayFrame;
using game::ReplayFrameQueue;
using game::ReplaySystem;

class ReplayTest : public worldtest::WorldTest {
 protected:
  // A drone that the test moves along +Z one unit per physics step, and the recorder.
  void Make(float recordTime = 1) {
    drone = Object("Drone", {0, 10, 0});
    engine::GameObject* go = eng->CreateObject("Replay");
    go->SetActive(false);
    replay = go->AddComponent<ReplaySystem>();
    replay->droneTarget = drone;
    replay->recordTime = recordTime;
    go->SetActive(true);
  }
  // One physics step per frame: frames of exactly the step length.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      drone->transform().SetPosition(drone->transform().position() + Vec3(0, 0, 1));
      Frame(eng->time().fixedDeltaTime);
    }
  }

  engine::GameObject* drone = nullptr;
  ReplaySystem* replay = nullptr;
};

TEST(ReplayFrameQueueTest, KeepsOrderAcrossTheRingAndGrowsOnlyWhenFull) {
  ReplayFrameQueue q;
  q.Reserve(3);
  for (int round = 0; round < 5; ++round) {
    q.Push({Vec3(float(round), 0, 0)});
    q.Push({Vec3(float(round) + 0.5f, 0, 0)});
    EXPECT_EQ(q.PopFront().pos.x, float(round));
    EXPECT_EQ(q.PopFront().pos.x, float(round) + 0.5f);
  }
  EXPECT_TRUE(q.empty());
  EXPECT_EQ(q.capacity(), 3u);
  // Wrapped round the ring, then grown: the order survives the move.
  q.Push({Vec3(1, 0, 0)});
  q.Push({Vec3(2, 0, 0)});
  q.Push({Vec3(3, 0, 0)});
  q.Push({Vec3(4, 0, 0)});
  EXPECT_GT(q.capacity(), 3u);
  for (float x : {1.0f, 2.0f, 3.0f, 4.0f}) EXPECT_EQ(q.PopFront().pos.x, x);
}

TEST_F(ReplayTest, TheQueueHoldsTheRecordTimeInStepsRoundedHalfToEven) {
  struct Case {
    float recordTime, step;
    size_t frames;
  } cases[] = {{1, 0.02f, 50}, {0.05f, 0.02f, 2}, {0.07f, 0.02f, 4}, {0.5f, 0.01f, 50}, {1, 0, 0}};
  Make();
  for (const Case& c : cases) {
    replay->recordTime = c.recordTime;
    eng->time().fixedDeltaTime = c.step;
    EXPECT_EQ(replay->FrameCapacity(), c.frames) << c.recordTime << " / " << c.step;
  }
}

TEST_F(ReplayTest, RecordingKeepsTheLastSecondOfMotionWithoutGrowing) {
  Make();
  const size_t capacity = replay->frames.capacity();
  Steps(30);
  EXPECT_EQ(replay->frames.size(), 30u);
  Steps(100);
  EXPECT_EQ(replay->frames.size(), 50u);
  EXPECT_EQ(replay->frames.capacity(), capacity);
  // Oldest first: the drone stood at z = 81 fifty steps ago (130 steps of one unit).
  ReplayFrameQueue copy = replay->frames;
  EXPECT_FLOAT_EQ(copy.PopFront().pos.z, 81);
}

TEST_F(ReplayTest, AfterASlowedStepTheQueueFallsBackToTheRecordTimeAtOnce) {
  Make();
  eng->time().fixedDeltaTime = 0.01f;  // slow motion: twice the steps per recorded second
  Steps(150);
  EXPECT_EQ(replay->frames.size(), 100u);
  eng->time().fixedDeltaTime = 0.02f;
  Steps(1);
  EXPECT_EQ(replay->frames.size(), 50u);
}

TEST_F(ReplayTest, StoppedRecordingKeepsTheQueueAndNeverRestarts) {
  Make();
  Steps(60);
  replay->StopRecording();
  Steps(20);
  EXPECT_FALSE(replay->isRecording);
  ReplayFrameQueue copy = replay->frames;
  EXPECT_FLOAT_EQ(copy.PopFront().pos.z, 11);
}

TEST_F(ReplayTest, PlaybackReplaysOneFramePerStepThenTwoSecondsOfAftermathWithNothingElseInTheScene) {
  Make();
  Steps(80);
  const double start = eng->time().fixedTime;
  int impacts = 0, dones = 0;
  double impactAt = -1;
  Vec3 poseAtImpact{0};
  replay->StartReplay(
      [&] {
        ++impacts;
        impactAt = eng->time().fixedTime;
        poseAtImpact = drone->transform().position();
      },
      [&] { ++dones; });
  EXPECT_FALSE(replay->isRecording);
  EXPECT_TRUE(replay->isReplaying);
  // The first frame is the oldest: z = 31 (the drone stood at 80 when the replay began).
  EXPECT_FLOAT_EQ(drone->transform().position().z, 31);
  for (int i = 0; i < 60 * 4 && dones == 0; ++i) Frame(1.0f / 60);
  EXPECT_EQ(impacts, 1);
  EXPECT_EQ(dones, 1);
  EXPECT_NEAR((impactAt - start) / 0.02, 50, 1e-3);
  EXPECT_FLOAT_EQ(poseAtImpact.z, 80);
  EXPECT_FALSE(replay->isReplaying);
  EXPECT_FALSE(replay->isShaking);  // no camera: no shake
}

TEST_F(ReplayTest, AnEmptyQueueGoesStraightFromTheSetUpToTheImpact) {
  Make();
  replay->StopRecording();
  int impacts = 0;
  replay->StartReplay([&] { ++impacts; }, {});
  EXPECT_EQ(impacts, 1);
  Frames(60 * 2 + 2);
  EXPECT_FALSE(replay->isReplaying);
}

TEST_F(ReplayTest, TheCameraStartsAboveTheImpactPointItIsGivenLookingAtIt) {
  Make();
  engine::GameObject* camObj = eng->CreateObject("CCTV");
  replay->cctvCamera = camObj->AddComponent<engine::Camera>();
  Steps(10);
  replay->StopRecording();
  replay->frames.Clear();  // nothing to play back: the set-up alone, then the impact
  const Vec3 target{30, 0, 200};
  replay->StartReplay({}, {}, target);
  EXPECT_LT(glm::length(camObj->transform().position() - (target + ReplaySystem::kCctvOffset)), 1e-3f);
  EXPECT_LT(glm::length(camObj->transform().forward() - glm::normalize(-ReplaySystem::kCctvOffset)), 1e-4f);
  EXPECT_FLOAT_EQ(replay->cctvCamera->fieldOfView, 15);
}

TEST_F(ReplayTest, TheTickerShowsTheReportOfTheLevelJustWonShaped) {
  Make();
  // Without reports: the fixed breaking-news line.
  EXPECT_EQ(replay->GetNewsReportForLevel(3),
            game::PersianTextEngine::Fix("خبر فوری: هدف با موفقیت منهدم شد"));
  replay->levelNewsReports = {"یک", "دو", "سه"};
  struct Case {
    int level;
    const char* report;
  } cases[] = {{1, "یک"}, {2, "دو"}, {3, "سه"}, {0, "یک"}, {-4, "یک"}, {9, "سه"}};
  for (const Case& c : cases)
    EXPECT_EQ(replay->GetNewsReportForLevel(c.level), game::PersianTextEngine::Fix(c.report)) << c.level;
  // Shaped once: "دو" comes out in presentation forms, in visual order; dal never joins the letter
  // after it, so both stand isolated (waw U+FEED, dal U+FEA9).
  EXPECT_EQ(replay->GetNewsReportForLevel(2), "\uFEED\uFEA9");
}

TEST_F(ReplayTest, TheGuardKeepsTheFeedOffOutsideAReplay) {
  Make();
  engine::GameObject* cctvObj = eng->CreateObject("CCTV");
  auto* cctv = cctvObj->AddComponent<engine::Camera>();
  engine::GameObject* overlay = eng->CreateObject("Overlay");
  engine::GameObject* ticker = eng->CreateObject("Ticker");
  replay->cctvCamera = cctv;
  replay->spyCameraNoiseOverlay = overlay;
  replay->newsTickerPanel = ticker;
  Frame();
  EXPECT_FALSE(cctvObj->activeSelf());
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FALSE(ticker->activeSelf());
  overlay->SetActive(true);
  cctvObj->SetActive(true);
  Frame();
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FALSE(cctvObj->activeSelf());
}

}  // namespace
