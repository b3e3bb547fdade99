// The audio service: effect one-shots, the radio fade of the music (its cut-offs, its real-time
// clock, one fade taking over from another) and its survival across scene loads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioHighPassFilter.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/SceneManager.h"
#include "game/GameModule.h"
#include "game/feedback/AudioManager.h"
#include "support/TestEngine.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;
using game::AudioManager;

namespace {

constexpr float kDt = 0.05f;  // a frame; 0.5 s and 1.5 s are whole numbers of them

std::shared_ptr<AudioClip> Tone(float hz, float seconds, int rate = 22050) {
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
  return AudioClip::Create("tone", 1, rate, std::move(s));
}

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio = &engine::AudioSystem::Install(*e, /*headless=*/true);
    game::RegisterGameComponents();
  }

  // An audio service with its music and effect sources, as the scene holds it.
  AudioManager* MakeService(bool withMusic = true) {
    engine::GameObject* root = e->CreateObject("AudioManager");
    sfx = root->AddComponent<AudioSource>();
    sfx->playOnAwake = false;
    if (withMusic) {
      engine::GameObject* musicObject = e->CreateObject("Music", &root->transform());
      music = musicObject->AddComponent<AudioSource>();
      music->playOnAwake = false;
      music->loop = true;
    }
    // Fields are set before Awake in the scene; AddComponent wakes at once, so the service is
    // woken by hand here after its references are in place.
    root->SetActive(false);
    AudioManager* m = root->AddComponent<AudioManager>();
    m->bgmSource = music;
    m->sfxSource = sfx;
    root->SetActive(true);
    e.Frames(1, kDt);
    return m;
  }

  void Seconds(float s) { e.Frames(static_cast<int>(std::lround(s / kDt)), kDt); }

  float High(AudioManager* m) { return m->highPassFilter->cutoffFrequency; }
  float Low(AudioManager* m) { return m->lowPassFilter->cutoffFrequency; }

  test::TestEngine e;
  engine::AudioSystem* audio = nullptr;
  Ref<AudioSource> sfx, music;
};

}  // namespace

TEST_F(AudioManagerTest, CreationPutsTransparentFiltersOnTheMusicObject) {
  AudioManager* m = MakeService();
  ASSERT_EQ(m, AudioManager::Instance());
  ASSERT_TRUE(m->highPassFilter);
  ASSERT_TRUE(m->lowPassFilter);
  EXPECT_EQ(&music->gameObject(), &m->highPassFilter->gameObject());
  EXPECT_EQ(&music->gameObject(), &m->lowPassFilter->gameObject());
  EXPECT_FLOAT_EQ(10.0f, High(m));
  EXPECT_FLOAT_EQ(22000.0f, Low(m));
}

TEST_F(AudioManagerTest, WithoutMusicThereAreNoFiltersAndFadesEndAtOnce) {
  AudioManager* m = MakeService(/*withMusic=*/false);
  EXPECT_FALSE(m->highPassFilter);
  m->FadeToRadioEffect();
  EXPECT_FALSE(m->radioTransitionRoutine.IsRunning());
  Seconds(2);  // nothing to drive, nothing breaks
}

// The fade's clock counts the frame it is started in (its first step runs at once).
TEST_F(AudioManagerTest, RadioFadeIsLinearInRealTimeAndEndsOnItsTargets) {
  AudioManager* m = MakeService();
  m->FadeToRadioEffect();
  Seconds(0.5f - kDt);
  EXPECT_NEAR(10 + (800 - 10) / 3.0f, High(m), 0.5f);
  EXPECT_NEAR(22000 + (6000 - 22000) / 3.0f, Low(m), 0.5f);
  Seconds(0.9f);  // 1.4 s
  EXPECT_GT(Low(m), 6000.0f + 100);
  Seconds(0.1f);  // 1.5 s
  EXPECT_NEAR(800.0f, High(m), 0.1f);
  EXPECT_NEAR(6000.0f, Low(m), 0.5f);
  Seconds(0.1f);
  EXPECT_FALSE(m->radioTransitionRoutine.IsRunning());
  EXPECT_FLOAT_EQ(800.0f, High(m));
  EXPECT_FLOAT_EQ(6000.0f, Low(m));
}

TEST_F(AudioManagerTest, FadeThatInterruptsContinuesFromThePartlyFilteredValues) {
  AudioManager* m = MakeService();
  m->FadeToRadioEffect();
  Seconds(0.5f - kDt);
  const engine::RoutineHandle first = m->radioTransitionRoutine;
  const float high = High(m), low = Low(m);
  ASSERT_NEAR(273.3f, high, 0.5f);

  m->FadeToNormalMusic();
  EXPECT_FALSE(first.IsRunning());
  // One frame of the new fade: a thirtieth of the way from where the first one stopped.
  EXPECT_NEAR(high + (10 - high) / 30.0f, High(m), 0.05f);
  EXPECT_NEAR(low + (22000 - low) / 30.0f, Low(m), 0.5f);
  Seconds(1.4f - kDt);  // 1.4 s after its own start: still on its way
  EXPECT_GT(High(m), 10.0f + 1);
  Seconds(0.1f);  // 1.5 s after its own start
  EXPECT_NEAR(10.0f, High(m), 0.05f);
  EXPECT_NEAR(22000.0f, Low(m), 0.5f);
  Seconds(0.1f);
  EXPECT_FALSE(m->radioTransitionRoutine.IsRunning());
  EXPECT_FLOAT_EQ(22000.0f, Low(m));
}

TEST_F(AudioManagerTest, FadeUnderTimeScaleZeroEndsInRealTime) {
  AudioManager* m = MakeService();
  e->time().timeScale = 0;
  m->FadeToRadioEffect();
  Seconds(1.5f - kDt);
  EXPECT_NEAR(800.0f, High(m), 0.1f);
  EXPECT_NEAR(6000.0f, Low(m), 0.5f);
}

TEST_F(AudioManagerTest, PlaySoundOverlapsOneShotsOnTheEffectSource) {
  AudioManager* m = MakeService();
  engine::AssetRef<AudioClip> click;
  click.asset = Tone(1000, 0.5f);
  m->PlaySound(click);
  m->PlaySound(click.asset);
  audio->mixer().CollectEvents();
  EXPECT_TRUE(sfx->isPlaying());
  EXPECT_EQ(2, audio->mixer().playingVoiceCount());
}

TEST_F(AudioManagerTest, PlaySoundWithoutClipOrSourceDoesNothing) {
  AudioManager* m = MakeService();
  m->PlaySound(engine::AssetRef<AudioClip>{});  // an empty slot
  m->sfxSource = nullptr;
  m->PlaySound(Tone(1000, 0.5f));
  EXPECT_EQ(0, audio->mixer().playingVoiceCount());
}

// What the player hears: a low note in the music nearly vanishes once the radio band is on.
TEST_F(AudioManagerTest, RadioEffectTakesTheLowsOutOfTheMusic) {
  AudioManager* m = MakeService();
  ASSERT_NE(nullptr, audio->nullDevice());
  music->SetClip(Tone(200, 4));
  music->Play();
  auto rms = [&] {
    audio->nullDevice()->ClearCapture();
    audio->nullDevice()->SetCapture(true);
    Seconds(0.2f);
    audio->nullDevice()->SetCapture(false);
    double sum = 0;
    const auto& c = audio->nullDevice()->captured();
    for (float v : c) sum += double(v) * v;
    return c.empty() ? 0.0 : std::sqrt(sum / c.size());
  };
  Seconds(0.1f);
  const double normal = rms();
  ASSERT_GT(normal, 0.05);
  m->FadeToRadioEffect();
  Seconds(1.6f);
  EXPECT_LT(rms(), normal * 0.25);
}

// ---- across scene loads --------------------------------------------------------------------
class AudioManagerSceneTest : public AudioManagerTest {
 protected:
  void SetUp() override {
    AudioManagerTest::SetUp();
    e.assets().Write("scenes/scenes.yaml", "scenes: [Main]\n");
    e.assets().Write("scenes/Main.yaml",
                     "objects:\n"
                     "  - name: AudioManager\n"
                     "    components:\n"
                     "      - type: AudioManager\n"
                     "        bgmSource: AudioManager/Music\n"
                     "        sfxSource: AudioManager\n"
                     "      - type: AudioSource\n"
                     "        playOnAwake: false\n"
                     "    children:\n"
                     "      - name: Music\n"
                     "        components:\n"
                     "          - type: AudioSource\n"
                     "            clip: audio/music.wav\n"
                     "            loop: true\n");
    WriteToneWav("audio/music.wav");
    e->scenes().LoadSceneList();
  }

  void WriteToneWav(const std::string& relative) {
    // Half a second of silence at 8 kHz: enough for the source to play and loop.
    e.assets().Write(relative, test::Wav16Mono(8000, std::vector<int16_t>(4000, 0)));
  }
};

TEST_F(AudioManagerSceneTest, SecondServiceFromAReloadRemovesItselfAndTheFirstKeepsItsFade) {
  e->scenes().LoadSceneNow("Main");
  e.Frames(1, kDt);
  AudioManager* first = AudioManager::Instance();
  ASSERT_NE(nullptr, first);
  Ref<AudioManager> firstRef(first);
  first->FadeToRadioEffect();
  Seconds(0.5f);

  e->scenes().ReloadActiveScene();
  e.Frames(1, kDt);  // the load, and the copy's removal
  e.Frames(1, kDt);
  ASSERT_TRUE(firstRef);
  EXPECT_EQ(first, AudioManager::Instance());
  EXPECT_EQ(1u, e->FindObjectsOfType<AudioManager>(true).size());
  EXPECT_TRUE(first->radioTransitionRoutine.IsRunning());
  EXPECT_GT(first->lowPassFilter->cutoffFrequency, 6000.0f);

  // Only the kept service's music plays: the copy never started a second one.
  audio->mixer().CollectEvents();
  EXPECT_EQ(1, audio->mixer().playingVoiceCount());

  Seconds(0.9f);  // 1.5 s after the fade began
  EXPECT_NEAR(800.0f, first->highPassFilter->cutoffFrequency, 0.1f);
  EXPECT_NEAR(6000.0f, first->lowPassFilter->cutoffFrequency, 0.5f);
}
