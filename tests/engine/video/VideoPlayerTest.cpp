// The video player, headless, on the test film made by tools/video/make-test-video.sh: 2 s at
// 30 fps, red then blue with a white band along the top, and a 440 Hz tone.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libavformat/version.h>
#include <libavutil/macros.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoPlayer.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// The tests step a headless engine in fixed frames of 1/60 s, so a place in the film follows from
// a count of frames: 30 frames are 0.5 s. The fixture puts the film into the engine's own assets
// folder and hands each test a player that has its url but is not started. A test calls Play,
// steps the engine and reads the player's state, its texture or the sound caught by the null audio
// device.
constexpr float kFrame = 1.0f / 60.0f;

class VideoPlayerTest : public ::testing::Test {
 protected:
  // The engine member is declared before audio, so it exists when Install takes it. copy_file
  // throws if the target is already there, so the assets folder must not hold the film yet.
  VideoPlayerTest() : audio(AudioSystem::Install(*e, true)) {
    std::filesystem::create_directories(e.assets().path() / "video");
    std::filesystem::copy_file(PAHPAD_SOURCE_DIR "/assets/video/test_pattern.mp4",
                               e.assets().path() / "video/test_pattern.mp4");
    player = e->CreateObject("film")->AddComponent<VideoPlayer>();
    player->url = "video/test_pattern.mp4";
  }
  // Frames stepped until the film ends (at most limit).
  int PlayToEnd(int limit = 600) {
    int frames = 0;
    // The limit ends the loop for a film that never stops. It then returns 600, which is 10 s and
    // fails the checks for 120.
    while (player->isPlaying() && frames < limit) {
      e.Frames(1, kFrame);
      ++frames;
    }
    return frames;
  }

  test::TestEngine e;
  AudioSystem& audio;
  VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerTest, PlaysToItsEndWithTimeAndLengthRight) {
  // The length is known only once Play has opened the file.
  EXPECT_EQ(player->length(), 0);
  player->Play();
  ASSERT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->length(), 2.0, 0.01);
  e.Frames(30, kFrame);
  EXPECT_NEAR(player->time(), 0.5, 1e-3);
  const int frames = 30 + PlayToEnd();
  // 2 s at 60 steps a second are 120 frames; 30 were stepped before PlayToEnd began to count.
  EXPECT_NEAR(frames, 120, 1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(player->time(), 2.0, 0.01);
}

TEST_F(VideoPlayerTest, ShowsTheDuePictureTheRightWayUp) {
  player->Play();
  e.Frames(30, kFrame);  // 0.5 s: red
  Texture* t = player->texture();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 72);
  EXPECT_EQ(t->height(), 128);
  // Row 124 is three below the top row, 127, and so inside the band; row 20 lies well under it.
  Color low = t->GetPixel(36, 20), high = t->GetPixel(36, 124);
  EXPECT_GT(low.r, 0.8f);
  EXPECT_LT(low.b, 0.2f);
  EXPECT_GT(high.g, 0.9f);  // the white band is along the top edge: rows run bottom to top
  e.Frames(60, kFrame);     // 1.5 s: blue
  // The pointer is not fetched again, so the player must keep drawing into the same texture
  // object.
  low = t->GetPixel(36, 20);
  EXPECT_GT(low.b, 0.8f);
  EXPECT_LT(low.r, 0.2f);
}

TEST_F(VideoPlayerTest, TheSoundTrackPlaysThroughTheMixerAndMutes) {
  audio.nullDevice()->SetCapture(true);
  player->Play();
  e.Frames(30, kFrame);
  const auto& heard = audio.nullDevice()->captured();
  double sum = 0;
  // Root mean square of the second half, which leaves the start of playback out. A steady tone of
  // amplitude 0.1 would give about 0.07.
  for (size_t i = heard.size() / 2; i < heard.size(); ++i) sum += double(heard[i]) * heard[i];
  EXPECT_GT(std::sqrt(sum / (heard.size() / 2)), 0.05);
  player->mute = true;
  // Two frames pass before the capture is cleared, so sound from around the switch is not counted.
  e.Frames(2, kFrame);
  audio.nullDevice()->ClearCapture();
  e.Frames(10, kFrame);
  double muted = 0;
  for (float v : audio.nullDevice()->captured()) muted = std::max(muted, double(std::fabs(v)));
  EXPECT_EQ(muted, 0.0);
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, RunsOnRealTimeWhileTheGameIsFrozen) {
  e->time().timeScale = 0;
  player->Play();
  e.Frames(60, kFrame);
  EXPECT_NEAR(player->time(), 1.0, 1e-3);
}

TEST_F(VideoPlayerTest, StopRewindsAndPlayStartsAgain) {
  player->Play();
  e.Frames(20, kFrame);
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 0);
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  // A full 120 frames show the rewind; going on from frame 20 would take about 100.
  EXPECT_NEAR(PlayToEnd(), 120, 1);
  // Looping starts over at the end instead of stopping.
  player->isLooping = true;
  player->Play();
  // 2.5 s: one whole pass of 2 s and 0.5 s of the next.
  e.Frames(150, kFrame);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->time(), 0.5, 0.02);
}

// Whether the process has FFmpeg's container library loaded right now (RTLD_NOLOAD loads nothing).
bool FfmpegLoaded() {
  void* handle = dlopen("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// The decoder is let go on a thread of its own: the libraries go a moment after the film ends
// (the address sanitizer's build keeps them mapped, see FfmpegLibrary.cpp).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLibrariesUnload = false;
#else
constexpr bool kLibrariesUnload = true;
#endif
bool FfmpegClosedSoon() {
  if (!kLibrariesUnload) return true;
  for (int i = 0; i < 500 && FfmpegLoaded(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return !FfmpegLoaded();
}

TEST_F(VideoPlayerTest, TheDecoderAndItsLibrariesGoWhenTheFilmEnds) {
  if (kLibrariesUnload) ASSERT_FALSE(FfmpegLoaded());
  player->Play();
  EXPECT_TRUE(FfmpegLoaded());
  PlayToEnd();
  ASSERT_FALSE(player->isPlaying());
  EXPECT_TRUE(FfmpegClosedSoon());
  // The last picture stays on show (blue, at the bottom of the frame), and the film plays again.
  const Color last = player->texture()->GetPixel(36, 20);
  EXPECT_GT(last.b, 0.8f);
  EXPECT_LT(last.r, 0.2f);
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(PlayToEnd(), 120, 1);
  EXPECT_TRUE(FfmpegClosedSoon());
}

TEST_F(VideoPlayerTest, AMissingOrBrokenFileLogsAndDoesNotPlay) {
  e.assets().Write("video/broken.mp4", "this is not a film");
  for (const char* url : {"video/missing.mp4", "video/broken.mp4", "../../etc/passwd"}) {
    SCOPED_TRACE(url);
    // A new capture for each url keeps the count at one warning per failed Play.
    LogCapture log;
    player->url = url;
    player->Play();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(log.warnings(), 1);
    e.Frames(2, kFrame);
  }
}

}  // namespace
