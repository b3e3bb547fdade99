// Decoding clips from WAV and Ogg Vorbis, and refusing what is not one.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// Low byte first, as WAV stores its numbers: 0x1234 is written as 34 12.
void Put16(std::string& s, uint16_t v) { s.push_back(char(v & 255)), s.push_back(char(v >> 8)); }
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 255));
}

// A WAV file around raw sample bytes.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
  std::string s = "RIFF";
  Put32(s, uint32_t(36 + data.size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, uint16_t(format));
  Put16(s, uint16_t(channels));
  Put32(s, uint32_t(rate));
  // Bytes per second, multiplied out before the division by 8: 22050 Hz, 2 channels and 16 bits
  // give 88200. The next field is the size of one frame, 4 bytes in that case.
  Put32(s, uint32_t(rate * channels * bits / 8));
  Put16(s, uint16_t(channels * bits / 8));
  Put16(s, uint16_t(bits));
  s += "LIST";  // an unrelated chunk before the data, as editors write them
  // The size leaves out the padding byte written below. A reader that steps on by 3 instead of 4
  // would look for the data chunk one byte too early.
  Put32(s, 3);
  s += "abc";
  s.push_back(0);  // odd-sized chunks are padded
  s += "data";
  Put32(s, uint32_t(data.size()));
  return s + data;
}

// Every input gets the name test.wav, even the Ogg case, so the expected reasons show that the
// format is told from the bytes and not from the extension.
std::shared_ptr<AudioClip> DecodeString(const std::string& s) {
  return AudioClip::Decode(reinterpret_cast<const uint8_t*>(s.data()), s.size(), "test.wav");
}

// One sample format with its raw bytes and the floats they must decode to. The expected values are
// interleaved, so the stereo case lists four values for its two frames.
struct WavCase {
  const char* name;
  int format, channels, bits;
  std::string bytes;  // two frames
  std::vector<float> expected;
};

TEST(AudioClipTest, DecodesEveryWavSampleFormat) {
  auto f32 = [](float a, float b) {
    std::string s(8, '\0');
    std::memcpy(&s[0], &a, 4);
    std::memcpy(&s[4], &b, 4);
    return s;
  };
  // The byte strings carry explicit lengths because some hold zero bytes, at which a plain literal
  // would be cut off. 8-bit WAV samples are unsigned around 128, so 0xC0 (192) becomes (192 - 128)
  // / 128 = 0.5; the wider integer formats are signed.
  const std::vector<WavCase> cases = {
      {"pcm8 mono", 1, 1, 8, std::string("\x80\xC0", 2), {0.0f, 0.5f}},
      {"pcm16 stereo",
       1,
       2,
       16,
       std::string("\x00\x40\x00\xC0\xFF\x7F\x00\x80", 8),
       {0.5f, -0.5f, 32767 / 32768.0f, -1.0f}},
      {"pcm24 mono", 1, 1, 24, std::string("\x00\x00\x40\x00\x00\xC0", 6), {0.5f, -0.5f}},
      {"float32 mono", 3, 1, 32, f32(0.25f, -0.75f), {0.25f, -0.75f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = DecodeString(Wav(c.format, c.channels, 22050, c.bits, c.bytes));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->frames(), 2);
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(clip->samples()[i], c.expected[i], 1e-4) << i;
  }
}

TEST(AudioClipTest, WiderLayoutsKeepTheirFrontPair) {
  std::string data;
  for (int16_t v : {100, 200, 300, 400}) Put16(data, uint16_t(v));  // one frame of 4 channels
  auto clip = DecodeString(Wav(1, 4, 48000, 16, data));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels(), 2);
  // Channels three and four are dropped, not mixed in: folding 300 and 400 into the pair would
  // move both values off 100 and 200.
  EXPECT_NEAR(clip->samples()[0], 100 / 32768.0f, 1e-6);
  EXPECT_NEAR(clip->samples()[1], 200 / 32768.0f, 1e-6);
}

TEST(AudioClipTest, RefusesDamagedFilesWithAReason) {
  const std::string good = Wav(1, 1, 48000, 16, std::string(4, '\0'));
  // Cuts just before the data tag, so the format and the unrelated chunk stay intact and the
  // missing chunk is the one fault.
  std::string noData = good.substr(0, good.find("data"));
  std::string badBits = good;
  // Byte 34 is the low byte of the bits field: 12 bytes of RIFF header, 8 of chunk header and 14
  // into the format chunk.
  badBits[34] = 12;  // 12-bit samples
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"empty", "", "neither a WAV"},
      {"text", "hello, this is not sound", "neither a WAV"},
      {"riff but not wave", "RIFF\x04\0\0\0AVI ", "not a WAVE"},
      {"no data chunk", noData, "no data chunk"},
      {"unsupported bits", badBits, "supported"},
      {"broken ogg", "OggS and then nothing useful", "Ogg Vorbis"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so a reason logged by an earlier one cannot satisfy this check.
    LogCapture log;
    EXPECT_FALSE(DecodeString(c.bytes));
    EXPECT_TRUE(log.Contains(c.reason)) << log.text();
  }
}

TEST(AudioClipTest, TruncatedDataPlaysWhatItHolds) {
  std::string wav = Wav(1, 1, 48000, 16, std::string(8, '\x10'));
  // Of the 8 data bytes 5 remain, two whole samples and half of a third, while the header still
  // announces 8. The half sample must not count as a frame.
  wav.resize(wav.size() - 3);  // the last sample and a half are missing
  auto clip = DecodeString(wav);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), 2);
}

TEST(AudioClipTest, DecodesOggVorbisThroughTheAssetFolder) {
  test::TestEngine e;
  AudioSystem::Install(*e, true);
  std::filesystem::create_directories(e.assets().path() / "audio");
  // tone.ogg: 0.5 s of 1 kHz stereo at 44.1 kHz (sox -n -r 44100 -c 2 tone.ogg synth 0.5 sine 1000).
  std::filesystem::copy_file(PAHPAD_SOURCE_DIR "/tests/engine/audio/data/tone.ogg",
                             e.assets().path() / "audio/tone.ogg");
  auto clip = e->assets().Load<AudioClip>("audio/tone.ogg");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->sampleRate(), 44100);
  EXPECT_NEAR(clip->length(), 0.5, 0.01);
  double peak = 0;
  for (int64_t i = 0; i < clip->frames() * 2; ++i)
    peak = std::max(peak, double(std::fabs(clip->samples()[i])));
  EXPECT_GT(peak, 0.5);
  EXPECT_EQ(e->assets().Load<AudioClip>("audio/tone.ogg"), clip);  // decoded once
  // Created after the good loads, so the count below covers just the two failures: a missing file
  // and a path that leaves the asset folder.
  LogCapture log;
  EXPECT_FALSE(e->assets().Load<AudioClip>("audio/missing.ogg"));
  EXPECT_FALSE(e->assets().Load<AudioClip>("../outside.ogg"));
  EXPECT_GE(log.warnings(), 2);
}

}  // namespace
