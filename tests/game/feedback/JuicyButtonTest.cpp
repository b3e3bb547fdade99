// Button press feedback: the shrink on press and the spring back on release, in game time, and
// which click sound each kind of button plays.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/JuicyButton.h"
#include "support/TestEngine.h"

using engine::AudioClip;
using engine::PointerEventData;
using engine::Vec3;
using game::AudioManager;
using game::JuicyButton;
using Sound = JuicyButton::ButtonSoundType;

namespace {

// Drives a button by calling its pointer handlers directly and stepping the engine in frames of
// this length, then reads the transform's scale and the mixer's voice count. An animation step
// closes frame time times 20 of the remaining gap, here a third, and the first step happens inside
// the handler itself, before another frame runs. The sound tests work through a real audio service
// whose clips differ in length, so the time a voice lasts identifies its clip.
constexpr float kFrameDt = 1.0f / 60;

class JuicyButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio = &engine::AudioSystem::Install(*e, /*headless=*/true);
    engine::GameObject* root = e->CreateObject("AudioManager");
    // The object stays inactive while the source and clips are assigned, so the service wakes with
    // its references in place.
    root->SetActive(false);
    sfx = root->AddComponent<engine::AudioSource>();
    sfx->playOnAwake = false;
    manager = root->AddComponent<AudioManager>();
    manager->sfxSource = sfx;
    // Each slot gets a clip of its own length, so the test can tell which one played.
    engine::AssetRef<AudioClip>* slots[] = {&manager->standardClickSound, &manager->backButtonSound,
                                            &manager->equipmentTabSound,  &manager->logisticsTabSound,
                                            &manager->challengeTabSound,  &manager->operationTabSound};
    // At 1000 samples per second, slot 0 holds 100 samples or 0.1 s and slot 5 holds 600 samples
    // or 0.6 s.
    for (int i = 0; i < 6; ++i) {
      slots[i]->asset =
          AudioClip::Create("slot" + std::to_string(i), 1, 1000, std::vector<float>(100 * (i + 1), 0.1f));
    }
    root->SetActive(true);

    engine::GameObject* buttonObject = e->CreateObject("Button");
    // A scale other than 1 shows that the shrink is relative to the button's own size: held, it is
    // 1.8, nine tenths of 2.
    buttonObject->transform().SetLocalScale(Vec3(2));
    button = buttonObject->AddComponent<JuicyButton>();
    e.Frames(1, kFrameDt);  // presses come between frames of 1/60 s, as in the game
  }

  int VoicesPlaying() {
    audio->mixer().CollectEvents();
    return audio->mixer().playingVoiceCount();
  }
  Vec3 Scale() { return button->transform().localScale(); }

  test::TestEngine e;
  engine::AudioSystem* audio = nullptr;
  // Declared after the engine, so it is destroyed before it.
  engine::Ref<engine::AudioSource> sfx;
  AudioManager* manager = nullptr;
  JuicyButton* button = nullptr;
  PointerEventData press;
};

}  // namespace

TEST_F(JuicyButtonTest, PressShrinksTowardTheHeldScaleAndReleaseSpringsBack) {
  EXPECT_EQ(Vec3(2), button->originalScale);
  button->OnPointerDown(press);
  // The first step comes at once: a third of the gap at 60 frames per second.
  const float first = 2 + (1.8f - 2) * (kFrameDt * 20);
  EXPECT_NEAR(first, Scale().x, 1e-4f);
  // With a third of the gap closed per step, the 0.2 on each axis falls below 0.01 after eight
  // steps (about 0.008), so 30 frames leave ample room.
  e.Frames(30, kFrameDt);
  EXPECT_EQ(Vec3(1.8f), Scale());  // within 0.01 it snaps exactly
  button->OnPointerUp(press);
  e.Frames(30, kFrameDt);
  EXPECT_EQ(Vec3(2), Scale());
}

TEST_F(JuicyButtonTest, QuickReleaseReversesAtOnceFromThePartlyShrunkScale) {
  button->OnPointerDown(press);
  e.Frames(1, kFrameDt);
  const float partly = Scale().x;
  ASSERT_LT(partly, 2.0f);
  ASSERT_GT(partly, 1.8f);
  button->OnPointerUp(press);
  EXPECT_NEAR(partly + (2 - partly) * (kFrameDt * 20), Scale().x, 1e-4f);
  e.Frames(1, kFrameDt);
  EXPECT_GT(Scale().x, partly);  // heading back, not finishing the shrink first
}

TEST_F(JuicyButtonTest, AnimationHaltsWhileTheGameIsFrozen) {
  e->time().timeScale = 0;
  // The press takes its first step at once, so the zero time scale must already be in force; this
  // frame runs under it first.
  e.Frames(1, kFrameDt);
  button->OnPointerDown(press);
  e.Frames(20, kFrameDt);
  EXPECT_EQ(Vec3(2), Scale());
  // No new press is sent: the shrink begun while frozen is still pending and now runs to its end.
  e->time().timeScale = 1;
  e.Frames(30, kFrameDt);
  EXPECT_EQ(Vec3(1.8f), Scale());
}

TEST_F(JuicyButtonTest, EachSoundTypePlaysItsOwnClipOnPress) {
  const std::pair<Sound, int> cases[] = {{Sound::StandardClick, 0}, {Sound::BackButton, 1},
                                         {Sound::EquipmentTab, 2},  {Sound::LogisticsTab, 3},
                                         {Sound::ChallengeTab, 4},  {Sound::OperationTab, 5}};
  for (auto [type, slot] : cases) {
    SCOPED_TRACE(static_cast<int>(type));
    // A voice left over from the previous case would spoil the count of one.
    sfx->Stop();
    button->soundType = type;
    button->OnPointerDown(press);
    ASSERT_EQ(1, VoicesPlaying());
    // The clip's length tells the slot: 0.1 s per slot number.
    audio->mixer().CollectEvents();
    // One long frame stops 0.02 s short of the clip's end, and three short ones then pass it by
    // 0.04 s. For slot 2 that is 0.28 s, when the 0.2 s clip would be over, and 0.34 s, when the
    // 0.4 s clip would still sound.
    e.Frames(1, 0.1f * (slot + 1) - 0.02f);
    EXPECT_EQ(1, VoicesPlaying()) << "ended too early";
    e.Frames(3, 0.02f);
    EXPECT_EQ(0, VoicesPlaying()) << "played too long";
    button->OnPointerUp(press);
  }
}

TEST_F(JuicyButtonTest, ControlledByScriptAnimatesButPlaysNothing) {
  button->soundType = Sound::ControlledByScript;
  button->OnPointerDown(press);
  EXPECT_EQ(0, VoicesPlaying());
  e.Frames(30, kFrameDt);
  EXPECT_EQ(Vec3(1.8f), Scale());
  button->OnPointerUp(press);
  e.Frames(30, kFrameDt);
  EXPECT_EQ(Vec3(2), Scale());
  EXPECT_EQ(0, VoicesPlaying());
}

TEST_F(JuicyButtonTest, SwitchedOffButtonIgnoresPressAndRelease) {
  button->SetEnabled(false);
  button->OnPointerDown(press);
  e.Frames(10, kFrameDt);
  EXPECT_EQ(Vec3(2), Scale());
  EXPECT_EQ(0, VoicesPlaying());
}

TEST_F(JuicyButtonTest, WithoutAudioServiceThePressIsOnlyAnimated) {
  // The removal shows after the next frame; the assertion on Instance confirms that the press
  // really happens without a service.
  e->Destroy(&manager->gameObject());
  e.Frames(1, kFrameDt);
  ASSERT_EQ(nullptr, AudioManager::Instance());
  button->OnPointerDown(press);
  e.Frames(30, kFrameDt);
  EXPECT_EQ(Vec3(1.8f), Scale());
  EXPECT_EQ(0, VoicesPlaying());
}
