// The CCTV replay of the winning hit on the real main scene, headless: the recording while the
// mission is flown, the surveillance camera and its tracking square during the replay, the news
// report of the level just won, the pieces switched off after it and the length of the transition
// from the impact to the victory screen.
#include <algorithm>
#include <string>

#include "app/Autopilot.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/text/PersianTextEngine.h"
#include "game/world/FinalTarget.h"
#include "game/world/PathAnimator.h"
#include "game/world/ReplaySystem.h"
#include "support/ScenarioFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::ReplaySystem;
using scenario::GS;

class Replay : public scenario::ScenarioTest {
 protected:
  ReplaySystem& Rs() { return *ReplaySystem::Instance(); }
  static bool On(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  bool CctvOn() { return Rs().cctvCamera && On(&Rs().cctvCamera->gameObject()); }
  // The tracking square's centre and the impact point's projection, both in canvas units.
  Vec2 SquareOnCanvas() {
    Vec2 c[4];
    Rs().targetTrackerSquare->GetCanvasCorners(c);
    return (c[0] + c[2]) * 0.5f;
  }
  Vec2 ImpactOnCanvas() {
    const Vec3 s = Rs().cctvCamera->WorldToScreenPoint(Rs().impactPoint());
    return Vec2(s.x, s.y) / Rs().targetTrackerSquare->GetComponentInParent<engine::Canvas>()->scaleFactor();
  }
  // A strike on the last standing target of the level while the drone flies (the others count as
  // already destroyed): the real victory path, without flying all the way there.
  void WinByStrikingTheLastTarget() {
    std::vector<game::FinalTarget*> targets = eng.FindObjectsOfType<game::FinalTarget>();
    ASSERT_FALSE(targets.empty());
    for (size_t i = 0; i + 1 < targets.size(); ++i) targets[i]->isTargetHit = true;
    targets.back()->TakeDamage(targets.back()->maxHealth);
    ASSERT_EQ(ctl->state(), GS::Won);
  }
};

TEST_F(Replay, TheAutopilotsWinningHitPlaysThroughTheCctvFeedThenTheVictoryScreen) {
  // At the normal time scale: the tutorial's slow motion stretches the recording.
  PlayWithoutTutorial(0);
  ReplaySystem& rs = Rs();
  const size_t capacity = rs.frames.capacity();
  app::Autopilot pilot(eng, 1);
  size_t most = 0;
  for (int i = 0; i < 60 * 40 && ctl->state() != GS::Won; ++i) {
    pilot.BeforeFrame();
    Frame();
    most = std::max(most, rs.frames.size());
    ASSERT_LE(rs.frames.size(), 50u);
    ASSERT_FALSE(CctvOn());
  }
  ASSERT_EQ(ctl->state(), GS::Won) << pilot.phase();
  EXPECT_EQ(most, 50u);
  EXPECT_EQ(rs.frames.size(), 50u);
  EXPECT_EQ(rs.frames.capacity(), capacity);  // the recording never grew its storage
  EXPECT_FALSE(rs.isRecording);
  const Vec3 struckAt = ctl->transform().position();

  // From the hit to the victory screen: half a second, the second recorded, two of aftermath.
  int frames = 0, replayFrames = 0, shakeFrames = 0;
  bool started = false, impacted = false;
  while (!EndScreenShown() && frames < 60 * 6) {
    Frame();
    ++frames;
    if (!rs.isReplaying) {
      EXPECT_FALSE(CctvOn()) << frames;
      continue;
    }
    ++replayFrames;
    ASSERT_TRUE(CctvOn());
    const engine::Camera& cctv = *rs.cctvCamera;
    const Vec3 p = rs.impactPoint();
    if (!started) {
      started = true;
      EXPECT_NEAR(frames / 60.0f, 0.5f, 1.5f / 60) << "the replay starts half a second after the hit";
      EXPECT_LT(glm::length(p - struckAt), 1e-4f);
      EXPECT_FLOAT_EQ(cctv.fieldOfView, 15);
      EXPECT_FALSE(On(&rs.mainCamera->gameObject()));
      EXPECT_TRUE(On(rs.spyCameraNoiseOverlay));
      EXPECT_TRUE(On(rs.newsTickerPanel));
    }
    // Placed at P + (120, 100, -120) and circled about P by 10 degrees a second, one physics step
    // per recorded frame.
    if (!rs.frames.empty()) {
      const float steps = static_cast<float>(50 - rs.frames.size());
      const Vec3 expected = p + engine::AngleAxis(10 * 0.02f * steps, {0, 1, 0}) * ReplaySystem::kCctvOffset;
      EXPECT_LT(glm::length(cctv.transform().position() - expected), 1e-2f) << frames;
      ASSERT_TRUE(On(&rs.targetTrackerSquare->gameObject()));
      EXPECT_LT(glm::length(SquareOnCanvas() - ImpactOnCanvas()), 1.0f) << frames;
    }
    // P in the middle of the picture throughout, shake included.
    const Vec3 v = cctv.WorldToViewportPoint(p);
    EXPECT_NEAR(v.x, 0.5f, 1e-3f) << frames;
    EXPECT_NEAR(v.y, 0.5f, 1e-3f) << frames;
    EXPECT_GT(v.z, 0);
    if (rs.isShaking) {
      ++shakeFrames;
      impacted = true;
      EXPECT_FALSE(On(&rs.targetTrackerSquare->gameObject()));
    }
  }
  ASSERT_TRUE(EndScreenShown());
  EXPECT_TRUE(impacted);
  EXPECT_NEAR(frames / 60.0f, 0.5f + 1 + 2, 2.5f / 60);
  EXPECT_NEAR(replayFrames / 60.0f, 1 + 2, 2.5f / 60);
  EXPECT_NEAR(shakeFrames / 60.0f, 0.8f, 2.5f / 60);
  for (game::FinalTarget* t : eng.FindObjectsOfType<game::FinalTarget>()) {
    EXPECT_TRUE(t->isTargetHit);
    EXPECT_TRUE(On(t->destroyedModel)) << "the replayed impact leaves the wreck standing";
    EXPECT_FALSE(On(t->normalModel));
  }

  // Back to the gameplay camera; the feed stays off.
  for (int i = 0; i < 90; ++i) {
    EXPECT_TRUE(On(&rs.mainCamera->gameObject()));
    EXPECT_FALSE(CctvOn());
    EXPECT_FALSE(On(rs.spyCameraNoiseOverlay));
    EXPECT_FALSE(On(rs.newsTickerPanel));
    EXPECT_FALSE(On(&rs.newsTextComponent->gameObject()));
    EXPECT_FALSE(On(&rs.targetTrackerSquare->gameObject()));
    Frame();
  }
  EXPECT_NE(
      eng.DumpState().find("\"replay\":{\"isRecording\":false,\"isReplaying\":false,\"isShaking\":false,"
                           "\"frames\":0,\"ticker\":null}"),
      std::string::npos);
}

TEST_F(Replay, TheTickerOfLevelIndexFourJustWonShowsTheFifthReport) {
  Play(0, 4);
  LaunchKamikaze();
  Seconds(1.2f);
  WinByStrikingTheLastTarget();
  EXPECT_EQ(game::SaveManager::Instance()->currentPlayingLevel, 5);
  EXPECT_FALSE(On(&Rs().newsTextComponent->gameObject()));
  Seconds(0.55f);
  ASSERT_TRUE(Rs().isReplaying);
  ASSERT_GE(Rs().levelNewsReports.size(), 5u);
  const std::string shown = Rs().newsTextComponent->text();
  EXPECT_EQ(shown, game::PersianTextEngine::Fix(Rs().levelNewsReports[4]));
  EXPECT_NE(shown, game::PersianTextEngine::Fix(Rs().levelNewsReports[5]));
  EXPECT_NE(eng.DumpState().find("\"ticker\":\"" + shown + "\""), std::string::npos);
}

TEST_F(Replay, WhileTheImpactPointIsBehindTheCameraTheSquareKeepsItsLastPlace) {
  Play(0, 1);
  LaunchKamikaze();
  Seconds(1.2f);
  WinByStrikingTheLastTarget();
  Seconds(0.55f);
  ReplaySystem& rs = Rs();
  ASSERT_TRUE(rs.isReplaying);
  ASSERT_GT(rs.frames.size(), 20u);
  const Vec2 last = rs.targetTrackerSquare->anchoredPosition;
  // The camera turned away from P (and held there, as while a shake runs).
  rs.isShaking = true;
  engine::Transform& cam = rs.cctvCamera->transform();
  cam.LookAt(cam.position() * 2.0f - rs.impactPoint());
  ASSERT_LT(rs.cctvCamera->WorldToScreenPoint(rs.impactPoint()).z, 0);
  Frames(5);
  EXPECT_LT(glm::length(rs.targetTrackerSquare->anchoredPosition - last), 1e-6f);
  // Facing P again, the square follows it once more.
  rs.isShaking = false;
  Frames(3);
  EXPECT_LT(glm::length(SquareOnCanvas() - ImpactOnCanvas()), 1.0f);
}

TEST_F(Replay, AMovingTargetIsReplayedAndWreckedWhereItWasStruck) {
  Play(0, 3);  // the last target is the patrolling launcher truck
  game::FinalTarget* truck = eng.FindObjectsOfType<game::FinalTarget>().back();
  ASSERT_NE(truck->targetAnimator.get(), nullptr);
  const Vec3 parked = truck->transform().position();
  LaunchKamikaze();
  Seconds(2);
  const Vec3 struckAt = truck->transform().position();
  ASSERT_GT(glm::length(struckAt - parked), 1.0f) << "the truck drives once the drone flies";
  WinByStrikingTheLastTarget();
  for (int i = 0; i < 60 * 4 && !EndScreenShown(); ++i) {
    Frame();
    EXPECT_LT(glm::length(truck->transform().position() - struckAt), 1e-3f) << i;
  }
  ASSERT_TRUE(EndScreenShown());
  EXPECT_TRUE(On(truck->destroyedModel));
}

TEST_F(Replay, WithoutAReplaySystemTheTargetFallsWhereItWasStruckAndTheVictoryShowsAtOnce) {
  Play(0, 3);
  eng.Destroy(&Rs().gameObject());
  Frame();
  ASSERT_EQ(ReplaySystem::Instance(), nullptr);
  game::FinalTarget* truck = eng.FindObjectsOfType<game::FinalTarget>().back();
  LaunchKamikaze();
  Seconds(2);
  const Vec3 struckAt = truck->transform().position();
  WinByStrikingTheLastTarget();
  Seconds(0.45f);
  EXPECT_FALSE(EndScreenShown());
  Seconds(0.1f);
  EXPECT_TRUE(EndScreenShown());
  EXPECT_TRUE(On(truck->destroyedModel));
  EXPECT_FALSE(On(truck->normalModel));
  EXPECT_LT(glm::length(truck->transform().position() - struckAt), 1e-3f);
}

TEST_F(Replay, AUcavVictoryIsWatchedAtTheTargetItsMissilesStruck) {
  Play(3, 1);
  ASSERT_TRUE(ctl->isCurrentDroneUCAV);
  ctl->flow().ChangeTo(GS::Flying);  // circling far above, as its missiles bring the target down
  ctl->transform().SetPosition({0, 80, 120});
  game::FinalTarget* target = eng.FindObjectsOfType<game::FinalTarget>().back();
  WinByStrikingTheLastTarget();
  Seconds(0.55f);
  ASSERT_TRUE(Rs().isReplaying);
  EXPECT_LT(glm::length(Rs().impactPoint() - target->transform().position()), 1e-3f);
  const Vec3 v = Rs().cctvCamera->WorldToViewportPoint(target->transform().position());
  EXPECT_NEAR(v.x, 0.5f, 1e-3f);
  EXPECT_NEAR(v.y, 0.5f, 1e-3f);
}

}  // namespace
