// The mixer on its own: slots, streams and the per-ear gains, driven block by block.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

std::vector<float> MixFrames(AudioMixer& m, int frames) {
  std::vector<float> out(size_t(frames) * 2);
  m.Mix(out.data(), frames);
  m.CollectEvents();
  return out;
}

TEST(MixerTest, VoicesEndAndTheirSlotsAreReused) {
  AudioMixer m;
  int ch = m.AcquireChannel();
  auto clip = test::Level(0.1f, 0.01);  // 480 frames
  VoiceId first = m.StartVoice(ch, clip, 1, 1, false);
  EXPECT_TRUE(m.VoicePlaying(first));
  MixFrames(m, 512);
  EXPECT_FALSE(m.VoicePlaying(first));
  EXPECT_EQ(m.ChannelVoiceCount(ch), 0);
  // Every slot can be filled again; a stale id does not name the new occupant.
  std::vector<VoiceId> all;
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) all.push_back(m.StartVoice(ch, clip, 1, 1, true));
  for (auto& v : all) EXPECT_TRUE(v.valid());
  EXPECT_FALSE(m.VoicePlaying(first));
  LogCapture log;
  EXPECT_FALSE(m.StartVoice(ch, clip, 1, 1, false).valid());
  EXPECT_TRUE(log.Contains("sounds at once"));
}

TEST(MixerTest, ReleasedChannelsStopTheirVoicesAndComeBack) {
  AudioMixer m;
  std::vector<int> channels;
  for (int i = 0; i < AudioMixer::kMaxChannels; ++i) channels.push_back(m.AcquireChannel());
  EXPECT_EQ(channels.back(), AudioMixer::kMaxChannels - 1);
  {
    LogCapture log;
    EXPECT_EQ(m.AcquireChannel(), -1);
  }
  VoiceId v = m.StartVoice(channels[3], test::Level(0.5f, 1), 1, 1, true);
  m.ReleaseChannel(channels[3]);
  EXPECT_FALSE(m.VoicePlaying(v));
  EXPECT_FALSE(m.StartVoice(channels[3], test::Level(0.5f, 1), 1, 1, true).valid());
  EXPECT_EQ(m.AcquireChannel(), -1);  // not free until the audio thread says so
  auto out = MixFrames(m, 64);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(m.AcquireChannel(), channels[3]);
}

TEST(MixerTest, VoiceGainsPlaceSoundBetweenTheEars) {
  AudioMixer m;
  int ch = m.AcquireChannel();
  m.StartVoice(ch, test::Level(1.0f, 1), 0.2f, 0.8f, false);
  auto out = MixFrames(m, 256);
  EXPECT_NEAR(out[2 * 100], 0.2f, 1e-6);
  EXPECT_NEAR(out[2 * 100 + 1], 0.8f, 1e-6);
}

TEST(MixerTest, StreamsPlayWhatArrivesAndEndWhenFinished) {
  AudioMixer m;
  int ch = m.AcquireChannel();
  auto stream = std::make_shared<AudioStream>(1024);
  std::vector<float> block(2 * 300, 0.5f);
  EXPECT_EQ(stream->Write(block.data(), 300), 300u);
  VoiceId v = m.StartStream(ch, stream, 1);
  auto out = MixFrames(m, 512);
  EXPECT_NEAR(out[2 * 299], 0.5f, 1e-6);
  EXPECT_EQ(out[2 * 300], 0.0f);  // an underrun is silence, not the end
  EXPECT_TRUE(m.VoicePlaying(v));
  EXPECT_NEAR(m.VoiceSeconds(v), 300.0 / 48000, 1e-9);
  stream->Write(block.data(), 100);
  stream->Finish();
  MixFrames(m, 512);
  EXPECT_FALSE(m.VoicePlaying(v));
}

TEST(MixerTest, StreamRingWrapsAndRefusesOverflow) {
  AudioStream s(100);
  std::vector<float> in(2 * 80), out(2 * 80);
  for (size_t i = 0; i < in.size(); ++i) in[i] = float(i);
  EXPECT_EQ(s.Write(in.data(), 80), 80u);
  EXPECT_EQ(s.Write(in.data(), 80), 20u);  // only 20 frames were free
  EXPECT_EQ(s.Read(out.data(), 70), 70u);
  EXPECT_EQ(s.Write(in.data(), 60), 60u);  // wraps around the end of the ring
  EXPECT_EQ(s.Read(out.data(), 80), 80u);
  EXPECT_EQ(out[2 * 10], 0.0f);  // frame 10 read is the first of the second write
  EXPECT_EQ(out[2 * 30], 0.0f);  // frame 30 read is the first of the third write
  EXPECT_EQ(out[2 * 31], 2.0f);
}

}  // namespace
