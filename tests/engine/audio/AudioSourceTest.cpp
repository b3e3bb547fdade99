// Audio sources, filters, pitch, one-shots, pauses and placed sounds, heard through the null
// device while the engine steps frames.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/NullAudioDevice.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// One step is 800 output frames at 48 kHz, so 30 steps are half a second.
constexpr float kFrame = 1.0f / 60.0f;

// Fixture with audio going to the null device, which records what would be heard. The engine must
// be declared before the audio reference, because the constructor installs the audio system into
// it.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : audio(AudioSystem::Install(*e, true)) { audio.nullDevice()->SetCapture(true); }

  // Puts each source on an object of its own, so a test can destroy that object to remove the
  // source together with its filters.
  AudioSource* Source(const std::shared_ptr<AudioClip>& clip, bool loop = false) {
    GameObject* go = e->CreateObject("speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->loop = loop;
    return s;
  }
  // The capture is interleaved stereo: frame f has its left sample at 2 * f and its right one at 2
  // * f + 1. The reference follows the device, so ClearCapture changes what it shows.
  const std::vector<float>& heard() { return audio.nullDevice()->captured(); }
  size_t framesHeard() { return heard().size() / 2; }

  test::TestEngine e;
  AudioSystem& audio;
};

TEST_F(AudioSourceTest, FiltersShapeAOneKilohertzTone) {
  struct Case {
    const char* name;
    bool lowPass;
    float cutoff;
    double minKept, maxKept;  // share of the unfiltered energy
  };
  // A second-order Butterworth keeps (f/fc)^4 / (1 + (f/fc)^4) of the energy above a high-pass
  // cut-off (0.71 here) and 1 / (1 + (f/fc)^4) below a low-pass one (0.06 here).
  const Case cases[] = {
      {"high-pass 800 Hz", false, 800, 0.6, 0.8},
      {"low-pass 500 Hz", true, 500, 0.0, 0.1},
      {"high-pass 10 Hz (transparent)", false, 10, 0.98, 1.02},
      {"low-pass 22 kHz (transparent)", true, 22000, 0.98, 1.02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    audio.nullDevice()->ClearCapture();
    AudioSource* s = Source(test::Tone(1000, 1), true);
    if (c.lowPass)
      s->gameObject().AddComponent<AudioLowPassFilter>()->cutoffFrequency = c.cutoff;
    else
      s->gameObject().AddComponent<AudioHighPassFilter>()->cutoffFrequency = c.cutoff;
    s->Play();
    e.Frames(30, kFrame);
    const double input = 0.5 / std::sqrt(2.0);  // RMS of the 0.5-amplitude tone
    // Skip the first 0.1 s, while the filter settles.
    const double rms = test::Rms(heard(), 4800, framesHeard());
    // Energy goes with the square of amplitude, so the RMS ratio is squared. For the 800 Hz
    // high-pass (1000 / 800)^4 is about 2.44, and 2.44 / 3.44 gives 0.71, within 0.6 to 0.8.
    EXPECT_GE(rms * rms / (input * input), c.minKept);
    EXPECT_LE(rms * rms / (input * input), c.maxKept);
    // The tone loops, so it would sound on into the next case if its object stayed. The frame
    // after this runs before the next ClearCapture, which discards anything it still records.
    e->Destroy(&s->gameObject());
    e.Frames(1);
  }
}

TEST_F(AudioSourceTest, CutoffMovingEveryFrameGlidesWithoutClicks) {
  AudioSource* s = Source(test::Tone(1000, 1, 48000, 0.9f), true);
  auto* lp = s->gameObject().AddComponent<AudioLowPassFilter>();
  lp->cutoffFrequency = 22000;
  s->Play();
  // Sweep down to 300 Hz and back in 40 frames, as the radio fade does (but faster).
  for (int i = 0; i < 40; ++i) {
    // Rises from 0 to 1 over steps 0 to 19 and falls back to 0 over steps 20 to 39.
    float t = i < 20 ? i / 19.0f : (39 - i) / 19.0f;
    // Moves by equal ratios rather than equal steps in hertz: halfway, at t = 0.5, the cut-off is
    // the geometric mean of 22000 and 300, about 2570 Hz.
    lp->cutoffFrequency = 22000 * std::pow(300.0f / 22000.0f, t);
    e.Frames(1, kFrame);
  }
  // A 0.9 amplitude 1 kHz sine moves at most 0.9 * 2π * 1000 / 48000 ≈ 0.118 per sample; a filter
  // that jumps between coefficient sets shows up as steps well beyond that.
  double maxStep = 0;
  for (size_t f = 1; f < framesHeard(); ++f)
    maxStep = std::max(maxStep, double(std::fabs(heard()[2 * f] - heard()[2 * f - 2])));
  EXPECT_LT(maxStep, 0.15);
  // Guards against passing on silence, which has no steps at all. These 4800 frames are the first
  // six steps, where the cut-off is still above 7 kHz and the tone's RMS is near 0.9 / sqrt(2) =
  // 0.64.
  EXPECT_GT(test::Rms(heard(), 0, 4800), 0.5);  // and it was loud before the sweep bit
}

TEST_F(AudioSourceTest, PitchScalesPlayingTime) {
  struct Case {
    float pitch;
    double seconds;
  };
  for (const Case& c : {Case{1, 1.0}, Case{2, 0.5}, Case{0.5, 2.0}}) {
    SCOPED_TRACE(c.pitch);
    // The clip is at 44.1 kHz, so a correct time also shows that its rate is converted to that of
    // the device.
    AudioSource* s = Source(test::Tone(440, 1.0, 44100));
    s->pitch = c.pitch;
    s->Play();
    double t = 0;
    // The 5 s limit ends the loop if the source never stops.
    while (s->isPlaying() && t < 5) {
      e.Frames(1, 0.01f);
      t += 0.01;
    }
    // The end is noticed only between steps of 0.01 s, so the tolerance is just over one step.
    EXPECT_NEAR(t, c.seconds, 0.011);
    e->Destroy(&s->gameObject());
    e.Frames(1);
  }
}

TEST_F(AudioSourceTest, OneShotsOverlapOnOneSource) {
  // No clip of its own, so isPlaying below depends on the one-shots alone. The first lasts from 0
  // to 0.3 s, the second from 0.1 to 1.1 s.
  AudioSource* s = Source(nullptr);
  s->PlayOneShot(test::Level(0.25f, 0.3));
  e.Frames(6, kFrame);  // 0.1 s
  s->PlayOneShot(test::Level(0.25f, 1.0), 2.0f);
  EXPECT_TRUE(s->isPlaying());
  e.Frames(6, kFrame);
  const size_t now = framesHeard();
  // Reads the left ear ten frames before the end of the capture. The second shot counts double
  // through its volume: 0.25 + 0.25 * 2 = 0.75.
  EXPECT_NEAR(heard()[2 * (now - 10)], 0.25f + 0.5f, 1e-4);  // both sound at once
  e.Frames(18, kFrame);  // 0.5 s: the first has ended, the second plays on
  EXPECT_NEAR(heard()[2 * (framesHeard() - 10)], 0.5f, 1e-4);
  EXPECT_TRUE(s->isPlaying());
  e.Frames(37, kFrame);  // 1.12 s
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopPauseAndUnPause) {
  AudioSource* s = Source(test::Level(0.5f, 2.0));
  s->Play();
  s->PlayOneShot(test::Level(0.1f, 2.0));
  e.Frames(30, kFrame);
  const double before = s->time();
  EXPECT_NEAR(before, 0.5, 0.02);

  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  audio.nullDevice()->ClearCapture();
  e.Frames(30, kFrame);
  // Exactly zero, so the pause holds the one-shot as well as the clip.
  EXPECT_EQ(test::Rms(heard(), 0, framesHeard()), 0.0);
  EXPECT_NEAR(s->time(), before, 0.02);  // held where it was

  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  e.Frames(30, kFrame);
  EXPECT_NEAR(s->time(), before + 0.5, 0.03);

  s->Stop();  // the clip and the one-shot
  EXPECT_FALSE(s->isPlaying());
  audio.nullDevice()->ClearCapture();
  e.Frames(3, kFrame);
  EXPECT_EQ(test::Rms(heard(), 0, framesHeard()), 0.0);
}

TEST_F(AudioSourceTest, MuteSilencesButTimeRunsOn) {
  AudioSource* s = Source(test::Level(0.5f, 2.0));
  s->mute = true;
  s->Play();
  e.Frames(30, kFrame);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(test::Rms(heard(), 0, framesHeard()), 0.0);
  EXPECT_NEAR(s->time(), 0.5, 0.02);
  s->mute = false;
  s->volume = 0.5f;
  e.Frames(3, kFrame);
  // The level of 0.5 at volume 0.5 gives 0.25, read from the last frame heard.
  EXPECT_NEAR(heard()[2 * (framesHeard() - 1)], 0.25f, 1e-4);
}

TEST_F(AudioSourceTest, LoopingPlaysPastTheEndUntilLoopIsCleared) {
  AudioSource* s = Source(test::Level(0.5f, 0.25), true);
  s->Play();
  // One second is four passes of the 0.25 s clip.
  e.Frames(60, kFrame);
  EXPECT_TRUE(s->isPlaying());
  s->loop = false;
  // A third of a second is longer than a whole pass, so the current one ends in this time wherever
  // it stood when loop was cleared.
  e.Frames(20, kFrame);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, GlobalPauseSilencesEverythingAndResumes) {
  AudioSource* s = Source(test::Level(0.5f, 2.0));
  s->Play();
  e.Frames(30, kFrame);
  audio.SetPaused(true);
  audio.nullDevice()->ClearCapture();
  e.Frames(30, kFrame);
  EXPECT_EQ(test::Rms(heard(), 0, framesHeard()), 0.0);
  EXPECT_NEAR(s->time(), 0.5, 0.02);
  audio.SetPaused(false);
  e.Frames(30, kFrame);
  EXPECT_NEAR(s->time(), 1.0, 0.03);
  // The capture was not cleared on resuming, so it holds half a second of silence and half a
  // second at 0.5. Its RMS is about 0.35, well over the limit.
  EXPECT_GT(test::Rms(heard(), 0, framesHeard()), 0.1);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
  GameObject* go = e->CreateObject("music");
  // Inactive before the source is added, so the clip is in place by the time the source is
  // enabled. Play is not called in this test, and no frame runs between the switches and the
  // checks.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->SetClip(test::Level(0.5f, 1.0));
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlacedSoundsFollowTheListener) {
  GameObject* ears = e->CreateObject("camera");
  ears->AddComponent<AudioListener>();
  auto clip = test::Level(0.5f, 0.1);
  struct Case {
    const char* name;
    Vec3 at;
    bool louderRight;
    double minGain, maxGain;  // of the louder ear
  };
  // The louder ear falls off as one over the distance: 4 units away gives 1 / 4 = 0.25 and 40
  // units 1 / 40 = 0.025. At 600 units nothing at all may be heard.
  const Case cases[] = {
      {"at the listener", {0, 0, 0}, false, 0.99, 1.01},
      {"to the right", {4, 0, 0}, true, 0.24, 0.26},
      {"to the left, far", {-40, 0, 0}, false, 0.024, 0.026},
      {"beyond hearing", {0, 0, 600}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    audio.nullDevice()->ClearCapture();
    PlayClipAtPoint(*e, clip, c.at, 1.0f);
    e.Frames(4, kFrame);
    // Frames 500 to 3000 lie inside both the 4800 frames of the clip and the 3200 rendered so far.
    // Dividing by the clip's level turns the RMS into a gain.
    const double l = test::Rms(heard(), 500, 3000, 0) / 0.5;
    const double r = test::Rms(heard(), 500, 3000, 1) / 0.5;
    const double loud = std::max(l, r);
    EXPECT_GE(loud, c.minGain);
    EXPECT_LE(loud, c.maxGain);
    // Sides are compared only for an audible sound off the centre line; with x at 0 both ears must
    // match, which also holds for the silent case.
    if (loud > 0.01 && c.at.x != 0) {
      EXPECT_EQ(r > l, c.louderRight);
    }
    if (c.at.x == 0) {
      EXPECT_NEAR(l, r, 1e-6);
    }
    // Eight steps make 0.133 s, past the 0.1 s clip, so its voice must have been given back before
    // the next case starts.
    e.Frames(4, kFrame);  // it has ended
    EXPECT_EQ(audio.mixer().playingVoiceCount(), 0);
  }
  // Turning the listener around swaps the ears.
  audio.nullDevice()->ClearCapture();
  // After half a turn about the vertical axis, a sound at +x is on the listener's left.
  ears->transform().SetRotation(Euler(0, 180, 0));
  PlayClipAtPoint(*e, clip, {4, 0, 0});
  e.Frames(4, kFrame);
  EXPECT_GT(test::Rms(heard(), 500, 3000, 0), 2 * test::Rms(heard(), 500, 3000, 1));
}

TEST_F(AudioSourceTest, NoAudioSystemMeansSilentNoOps) {
  // A second engine without an audio system; the one in the fixture is not used here. Each call
  // must return quietly, and the frames at the end step the source in that state too.
  test::TestEngine bare;
  auto* s = bare->CreateObject("x")->AddComponent<AudioSource>();
  s->SetClip(test::Level(0.5f, 1.0));
  s->Play();
  s->PlayOneShot(test::Level(0.5f, 1.0));
  EXPECT_FALSE(s->isPlaying());
  PlayClipAtPoint(*bare, test::Level(0.5f, 1.0), {0, 0, 0});
  bare.Frames(2);
}

}  // namespace
