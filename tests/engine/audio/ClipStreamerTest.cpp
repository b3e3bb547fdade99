// Streamed clips: which clips the asset folder streams, and a streamed clip playing like its
// decoded self through the mixer's stream path (looping, stopping, pausing, its time).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileIO.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// tone.ogg: 0.5 s of 1 kHz stereo at 44.1 kHz.
const std::filesystem::path kTone = PAHPAD_SOURCE_DIR "/tests/engine/audio/data/tone.ogg";

std::shared_ptr<AudioClip> StreamedTone() {
  auto bytes = ReadTextFile(kTone);
  if (!bytes) return nullptr;
  return AudioClip::OpenStreamed(std::make_shared<const std::string>(std::move(*bytes)), "tone");
}

// Upward zero crossings of the left channel per second.
double Frequency(const std::vector<float>& stereo) {
  int crossings = 0;
  for (size_t i = 2; i < stereo.size(); i += 2)
    if (stereo[i - 2] < 0 && stereo[i] >= 0) ++crossings;
  return crossings / (static_cast<double>(stereo.size()) / 2 / 48000);
}

float Peak(const std::vector<float>& stereo) {
  float p = 0;
  for (float x : stereo) p = std::max(p, std::abs(x));
  return p;
}

class ClipStreamerTest : public ::testing::Test {
 protected:
  ClipStreamerTest() : audio(AudioSystem::Install(*e, true)) { audio.nullDevice()->SetCapture(true); }
  AudioSource* Source(const std::shared_ptr<AudioClip>& clip, bool loop = false) {
    auto* s = e->CreateObject("speaker")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->SetClip(clip);
    s->loop = loop;
    return s;
  }
  const std::vector<float>& heard() { return audio.nullDevice()->captured(); }

  test::TestEngine e;
  AudioSystem& audio;
};

}  // namespace

TEST_F(ClipStreamerTest, TheAssetFolderStreamsLongOggClipsAndDecodesShortOnes) {
  std::filesystem::create_directories(e.assets().path() / "audio");
  std::filesystem::copy_file(PAHPAD_SOURCE_DIR "/assets/audio/music/menu_loop.ogg",
                             e.assets().path() / "audio/music.ogg");
  std::filesystem::copy_file(kTone, e.assets().path() / "audio/tone.ogg");
  auto music = e->assets().Load<AudioClip>("audio/music.ogg");
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->streamed());
  EXPECT_EQ(nullptr, music->samples());
  EXPECT_GE(music->length(), AudioClip::kStreamFromSeconds);
  EXPECT_EQ(1, music->channels());
  auto tone = e->assets().Load<AudioClip>("audio/tone.ogg");
  ASSERT_TRUE(tone);
  EXPECT_FALSE(tone->streamed());
  EXPECT_NE(nullptr, tone->samples());
}

TEST_F(ClipStreamerTest, AStreamedClipSoundsLikeItsDecodedSelf) {
  auto streamed = StreamedTone();
  ASSERT_TRUE(streamed);
  EXPECT_TRUE(streamed->streamed());
  EXPECT_EQ(2, streamed->channels());
  EXPECT_EQ(44100, streamed->sampleRate());
  EXPECT_NEAR(0.5, streamed->length(), 0.01);

  AudioSource* s = Source(streamed);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  e.Frames(18);  // 0.3 s, inside the clip
  const std::vector<float> fromStream = heard();
  EXPECT_NEAR(1000.0, Frequency(fromStream), 25.0);
  EXPECT_GT(Peak(fromStream), 0.5f);
  EXPECT_NEAR(0.3, s->time(), 0.03);
  // To its end and past it: the voice ends and the stream is let go.
  e.Frames(30);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(0u, audio.streamerCount());

  audio.nullDevice()->ClearCapture();
  auto decoded = AudioClip::Load(kTone);
  ASSERT_TRUE(decoded);
  AudioSource* d = Source(decoded);
  d->Play();
  e.Frames(18);
  EXPECT_NEAR(Frequency(heard()), Frequency(fromStream), 10.0);
  EXPECT_NEAR(Peak(heard()), Peak(fromStream), 0.05f);
}

TEST_F(ClipStreamerTest, ALoopingStreamRunsPastItsEndUntilTheLoopIsCleared) {
  AudioSource* s = Source(StreamedTone(), true);
  s->Play();
  e.Frames(72);  // 1.2 s: more than twice the clip
  EXPECT_TRUE(s->isPlaying());
  EXPECT_LT(s->time(), 0.5);  // the time runs within the clip
  audio.nullDevice()->ClearCapture();
  e.Frames(6);
  EXPECT_GT(Peak(heard()), 0.5f);  // no gap at the joins
  s->loop = false;
  e.Frames(60);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(0u, audio.streamerCount());
}

TEST_F(ClipStreamerTest, StopPauseAndTheGlobalPauseHoldTheStream) {
  AudioSource* s = Source(StreamedTone(), true);
  s->Play();
  e.Frames(6);
  EXPECT_EQ(1u, audio.streamerCount());
  audio.SetPaused(true);
  audio.nullDevice()->ClearCapture();
  e.Frames(30);
  EXPECT_EQ(0.0f, Peak(heard()));
  audio.SetPaused(false);
  audio.nullDevice()->ClearCapture();
  e.Frames(6);
  EXPECT_GT(Peak(heard()), 0.5f);
  s->Stop();
  EXPECT_EQ(0u, audio.streamerCount());
  e.Frames(3);
  audio.nullDevice()->ClearCapture();
  e.Frames(6);
  EXPECT_EQ(0.0f, Peak(heard()));
}

TEST_F(ClipStreamerTest, OneShotsAndPlacedSoundsOfAStreamedClipStreamToo) {
  auto clip = StreamedTone();
  AudioSource* s = Source(nullptr);
  s->PlayOneShot(clip);
  audio.PlayClipAtPoint(clip, Vec3(0));
  e.Frames(6);
  EXPECT_GT(Peak(heard()), 0.9f);  // both at once
  e.Frames(40);
  EXPECT_EQ(0u, audio.streamerCount());
  EXPECT_EQ(0, audio.mixer().playingVoiceCount());
}

TEST_F(ClipStreamerTest, TheMixersSamplePathRefusesAStreamedClip) {
  LogCapture log;
  const int channel = audio.mixer().AcquireChannel();
  EXPECT_FALSE(audio.mixer().StartVoice(channel, StreamedTone(), 1, 1, false).valid());
  EXPECT_TRUE(log.Contains("streamed"));
}

namespace {

// A quarter second of a square wave at 8 kHz.
std::string SquareWav() {
  std::vector<int16_t> samples(2000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 10) % 2 ? 16000 : -16000;
  return test::Wav16Mono(8000, samples);
}

}  // namespace

// A background scene load decodes the clips the scene names, and those its templates name, while
// the frames go on: once it reports loaded, building the scene decodes nothing.
TEST(SceneReadAhead, ClipsOfTheSceneAndItsTemplatesAreDecodedBeforeItIsBuilt) {
  test::TestEngine e;
  AudioSystem::Install(*e, true);
  e.assets().Write("scenes/scenes.yaml", "scenes: [Main]\n");
  e.assets().Write("scenes/Main.yaml",
                   "objects:\n"
                   "  - name: Speaker\n"
                   "    components:\n"
                   "      - type: AudioSource\n"
                   "        clip: audio/a.wav\n"
                   "        playOnAwake: false\n"
                   "  - template: Props/Box\n"
                   "    name: Box\n");
  e.assets().Write("Resources/Props/Box.yaml",
                   "name: Box\n"
                   "components:\n"
                   "  - type: AudioSource\n"
                   "    clip: audio/b.wav\n"
                   "    playOnAwake: false\n");
  e.assets().Write("audio/a.wav", SquareWav());
  e.assets().Write("audio/b.wav", SquareWav());
  e->scenes().LoadSceneList();
  e->scenes().SetWaitForBackgroundLoads(true);
  auto op = e->scenes().LoadSceneAsync("Main");
  op->allowSceneActivation = false;
  e.Frames(2);
  ASSERT_FLOAT_EQ(0.9f, op->progress());
  // Gone from the disk: only what was read ahead can give the sources their clips now.
  std::filesystem::remove(e.assets().path() / "audio/a.wav");
  std::filesystem::remove(e.assets().path() / "audio/b.wav");
  LogCapture log;
  op->allowSceneActivation = true;
  e.Frames(1);
  ASSERT_TRUE(op->isDone());
  auto* speaker = e->Find("Speaker")->GetComponent<AudioSource>();
  ASSERT_TRUE(speaker->clip);
  EXPECT_EQ(2000, speaker->clip->frames());
  GameObject* box = e->Find("Box");
  ASSERT_NE(nullptr, box);
  ASSERT_TRUE(box->GetComponent<AudioSource>()->clip);
  EXPECT_EQ(0, log.warnings()) << log.text();
}

namespace {

// A catalogue of models spawned later by name, as a game's drone list is.
class Shelf : public Component {
 public:
  struct Item {
    std::string modelName;
    static void Reflect(RecordBuilder<Item>& b) { b.Field("modelName", &Item::modelName); }
  };
  std::vector<Item> items;
  static void Reflect(TypeBuilder<Shelf>& t) { t.Field("items", &Shelf::items); }
};

}  // namespace

// A template named only through a catalogue field made known to the read-ahead is read ahead too:
// what it names is decoded before the scene is built, so spawning it later decodes nothing.
TEST(SceneReadAhead, TemplatesNamedThroughAFollowedFieldAreReadAhead) {
  RegisterComponent<Shelf>("Shelf");
  Assets::FollowTemplateField("modelName", "Models/");
  test::TestEngine e;
  AudioSystem::Install(*e, true);
  e.assets().Write("scenes/scenes.yaml", "scenes: [Main]\n");
  e.assets().Write("scenes/Main.yaml",
                   "objects:\n"
                   "  - name: Shop\n"
                   "    components:\n"
                   "      - type: Shelf\n"
                   "        items:\n"
                   "          - modelName: Box\n"
                   "          - {modelName: Crate}\n");
  for (const char* model : {"Box", "Crate"})
    e.assets().Write(std::string("Resources/Models/") + model + ".yaml",
                     std::string("name: ") + model +
                         "\ncomponents:\n  - type: AudioSource\n    clip: audio/" + model +
                         ".wav\n    playOnAwake: false\n");
  e.assets().Write("audio/Box.wav", SquareWav());
  e.assets().Write("audio/Crate.wav", SquareWav());
  e->scenes().LoadSceneList();
  e->scenes().SetWaitForBackgroundLoads(true);
  auto op = e->scenes().LoadSceneAsync("Main");
  op->allowSceneActivation = false;
  e.Frames(2);
  ASSERT_FLOAT_EQ(0.9f, op->progress());
  std::filesystem::remove(e.assets().path() / "audio/Box.wav");
  std::filesystem::remove(e.assets().path() / "audio/Crate.wav");
  LogCapture log;
  op->allowSceneActivation = true;
  e.Frames(1);
  ASSERT_TRUE(op->isDone());
  for (const char* model : {"Box", "Crate"}) {
    GameObject* proto = e->assets().LoadTemplate(std::string("Models/") + model);
    ASSERT_NE(nullptr, proto) << model;
    GameObject* spawned = e->Instantiate(*proto);
    ASSERT_TRUE(spawned->GetComponent<AudioSource>()->clip) << model;
    EXPECT_EQ(2000, spawned->GetComponent<AudioSource>()->clip->frames());
  }
  EXPECT_EQ(0, log.warnings()) << log.text();
}

// What only the scene before used is let go once the next scene is built.
TEST(SceneReadAhead, AssetsOnlyTheOldSceneUsedAreForgottenAfterTheLoad) {
  test::TestEngine e;
  AudioSystem::Install(*e, true);
  e.assets().Write("scenes/scenes.yaml", "scenes: [One, Two]\n");
  e.assets().Write("scenes/One.yaml",
                   "objects:\n  - name: S\n    components:\n      - type: AudioSource\n"
                   "        clip: audio/a.wav\n        playOnAwake: false\n");
  e.assets().Write("scenes/Two.yaml", "objects:\n  - name: Empty\n");
  e.assets().Write("audio/a.wav", SquareWav());
  e->scenes().LoadSceneList();
  e->scenes().LoadSceneNow("One");
  std::weak_ptr<AudioClip> clip = e->Find("S")->GetComponent<AudioSource>()->clip.asset;
  ASSERT_FALSE(clip.expired());
  e->scenes().LoadSceneNow("Two");
  EXPECT_TRUE(clip.expired());
}
