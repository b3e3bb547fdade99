// The settings panel: the stored choices applied at scene start, the quality levels on the
// renderer's settings, the sound and vibration switches, the slide with its double-tap guard, and
// its meeting points with the menu tabs and the pause panel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/RecordingVibrator.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/GameModule.h"
#include "game/feedback/HapticManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/SettingsManager.h"
#include "support/TestEngine.h"

namespace {

using engine::QualitySettings;
using engine::ShadowQuality;
using engine::ShadowResolution;
using engine::Vec2;
using game::SettingsManager;

const std::vector<int64_t> kClick = {0, 15};

// One engine with the platform pieces the settings touch; `prefsFile` keeps the store on disk so
// that a second engine (a restart) reads what the first one stored.
struct Rig {
  explicit Rig(const std::filesystem::path& prefsFile) {
    game::RegisterGameComponents();
    engine::Preferences::Install(*e, prefsFile);
    quality = e->AddSystem(std::make_unique<QualitySettings>());
    audio = &engine::AudioSystem::Install(*e, /*headless=*/true);
    auto v = std::make_unique<engine::RecordingVibrator>();
    vibrator = v.get();
    engine::Vibrator::Install(*e, std::move(v));
    e->CreateObject("Haptics")->AddComponent<game::HapticManager>();
  }

  engine::Button* NewButton(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = e->CreateObject(name, parent);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::Image>();
    return go->AddComponent<engine::Button>();
  }
  engine::Toggle* NewToggle(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = e->CreateObject(name, parent);
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<engine::Toggle>();
  }
  static engine::AssetRef<engine::Sprite> Picture() {
    engine::AssetRef<engine::Sprite> s;
    s.asset = engine::Sprite::Create(engine::Texture::Create(4, 4));
    return s;
  }

  // The panel as the scene holds it: a root with the manager, the sliding panel under it.
  SettingsManager* MakeSettings() {
    engine::GameObject* root = e->CreateObject("Settings");
    root->SetActive(false);  // fields first, then the manager wakes
    root->AddComponent<engine::RectTransform>();
    settings = root->AddComponent<SettingsManager>();
    engine::GameObject* panel = e->CreateObject("Panel", &root->transform());
    settings->settingsPanel = panel->AddComponent<engine::RectTransform>();
    settings->settingsTabButton = NewButton(&root->transform(), "SettingsButton");
    settings->settingsNormalSprite = Picture();
    settings->settingsPressedSprite = Picture();
    settings->soundToggle = NewToggle(&panel->transform(), "Sound");
    settings->vibrationToggle = NewToggle(&panel->transform(), "Vibration");
    for (int i = 0; i < 4; ++i) {
      game::QualityBtnData q;
      q.btn = NewButton(&panel->transform(), "Level" + std::to_string(i));
      q.normalSprite = Picture();
      q.selectedSprite = Picture();
      settings->qualityButtons.push_back(q);
    }
    root->SetActive(true);
    e.Frames(1);
    return settings;
  }
  engine::Preferences& Prefs() { return engine::Preferences::Of(*e); }
  const engine::Sprite* Shown(engine::Button* b) {
    return b->GetComponent<engine::Image>()->sprite.asset.get();
  }
  engine::RectTransform& Panel() { return *settings->settingsPanel; }
  void Click(engine::Button* b) {
    if (b->IsInteractable()) b->onClick.Invoke();
  }

  test::TestEngine e;
  QualitySettings* quality = nullptr;
  engine::AudioSystem* audio = nullptr;
  engine::RecordingVibrator* vibrator = nullptr;
  SettingsManager* settings = nullptr;
};

class SettingsTest : public ::testing::Test {
 protected:
  test::TempDir data;
  std::filesystem::path prefsFile = data.path() / "preferences.txt";
  std::unique_ptr<Rig> rig = std::make_unique<Rig>(prefsFile);
  Rig& r = *rig;
};

TEST_F(SettingsTest, AFreshInstallRunsAtLevelOneWithSoundAndVibrationOnAndNoHapticAtStart) {
  SettingsManager& s = *r.MakeSettings();
  EXPECT_EQ(1, r.quality->currentLevel);
  EXPECT_EQ(ShadowQuality::HardOnly, r.quality->shadows);
  EXPECT_EQ(ShadowResolution::Low, r.quality->shadowResolution);
  EXPECT_FLOAT_EQ(35.0f, r.quality->shadowDistance);
  EXPECT_EQ(0, r.quality->antiAliasing);
  EXPECT_EQ(0, r.quality->masterTextureLimit);
  EXPECT_EQ(0, r.quality->vSyncCount);
  EXPECT_EQ(60, r.quality->targetFrameRate);
  EXPECT_TRUE(s.soundToggle->isOn);
  EXPECT_TRUE(s.vibrationToggle->isOn);
  EXPECT_FALSE(r.audio->paused());
  EXPECT_TRUE(r.vibrator->patterns.empty());  // setting the switches at start calls no handler
  // The panel waits above the screen, switched off; level 1's button shows the chosen look.
  EXPECT_EQ(Vec2(0, 2500), r.Panel().anchoredPosition);
  EXPECT_FALSE(r.Panel().gameObject().activeSelf());
  for (int i = 0; i < 4; ++i) {
    const auto& q = s.qualityButtons[static_cast<size_t>(i)];
    EXPECT_EQ(i == 1 ? q.selectedSprite.asset.get() : q.normalSprite.asset.get(), r.Shown(q.btn.get())) << i;
  }
}

// The levels' contents, and level 0 leaving the knobs it does not name as the level before set them.
TEST_F(SettingsTest, EachLevelSetsItsKnobsAndLevelZeroKeepsTheShadowShapeOfLevelThree) {
  SettingsManager& s = *r.MakeSettings();
  s.OpenSettings();  // the buttons cool down only while they show
  r.e.Frames(30);
  struct Case {
    int level;
    ShadowQuality shadows;
    ShadowResolution resolution;
    float distance;
    int cascades, msaa, mipLimit;
  };
  const Case cases[] = {
      {2, ShadowQuality::All, ShadowResolution::Medium, 65, 2, 2, 0},
      {3, ShadowQuality::All, ShadowResolution::High, 110, 4, 4, 0},
      {0, ShadowQuality::Disable, ShadowResolution::High, 110, 4, 0, 1},  // 3's shape kept
      {1, ShadowQuality::HardOnly, ShadowResolution::Low, 35, 4, 0, 0},   // 1 leaves cascades
  };
  for (const Case& c : cases) {
    s.SetQualityLevel(c.level);
    EXPECT_EQ(c.level, r.quality->currentLevel);
    EXPECT_EQ(c.shadows, r.quality->shadows) << c.level;
    EXPECT_EQ(c.resolution, r.quality->shadowResolution) << c.level;
    EXPECT_FLOAT_EQ(c.distance, r.quality->shadowDistance) << c.level;
    EXPECT_EQ(c.cascades, r.quality->shadowCascades) << c.level;
    EXPECT_EQ(c.msaa, r.quality->antiAliasing) << c.level;
    EXPECT_EQ(c.mipLimit, r.quality->masterTextureLimit) << c.level;
    EXPECT_EQ(c.level, r.Prefs().GetInt("QualityLevel", -1));
    EXPECT_FALSE(r.Prefs().dirty());  // flushed at once
    const auto& chosen = s.qualityButtons[static_cast<size_t>(c.level)];
    EXPECT_EQ(chosen.selectedSprite.asset.get(), r.Shown(chosen.btn.get()));
    EXPECT_FALSE(chosen.btn->interactable);  // cooling down
    r.e.Frames(30);
    EXPECT_TRUE(chosen.btn->interactable);
  }
  EXPECT_EQ(4u, r.vibrator->patterns.size());  // one click per choice
}

TEST_F(SettingsTest, VibrationOffGivesNoHapticAndOnGivesOneClick) {
  SettingsManager& s = *r.MakeSettings();
  s.vibrationToggle->SetIsOn(false);
  EXPECT_EQ(0, r.Prefs().GetInt("Vibration", -1));
  EXPECT_TRUE(r.vibrator->patterns.empty());
  s.SetQualityLevel(2);  // every haptic obeys the switch
  EXPECT_TRUE(r.vibrator->patterns.empty());
  s.vibrationToggle->SetIsOn(true);
  EXPECT_EQ(1, r.Prefs().GetInt("Vibration", -1));
  ASSERT_EQ(1u, r.vibrator->patterns.size());
  EXPECT_EQ(kClick, r.vibrator->patterns[0]);
}

TEST_F(SettingsTest, SoundOffSilencesMusicAndEffectsAtOnceAndSurvivesARestart) {
  SettingsManager& s = *r.MakeSettings();
  std::vector<float> samples(48000, 0.5f);
  auto clip = engine::AudioClip::Create("hum", 1, 48000, samples);
  engine::GameObject* go = r.e->CreateObject("Music");
  auto* music = go->AddComponent<engine::AudioSource>();
  music->playOnAwake = false;
  music->loop = true;
  music->SetClip(clip);
  music->Play();
  auto* sfx = r.e->CreateObject("Sfx")->AddComponent<engine::AudioSource>();
  sfx->PlayOneShot(clip);
  engine::NullAudioDevice* device = r.audio->nullDevice();
  ASSERT_NE(nullptr, device);
  device->SetCapture(true);
  r.e.Frames(2);
  float loud = 0;
  for (float x : device->captured()) loud = std::max(loud, std::abs(x));
  EXPECT_GT(loud, 0.5f);  // both sound

  s.soundToggle->SetIsOn(false);
  EXPECT_TRUE(r.audio->paused());
  EXPECT_EQ(0, r.Prefs().GetInt("Sound", -1));
  EXPECT_EQ(1u, r.vibrator->patterns.size());  // the switch is felt
  device->ClearCapture();
  r.e.Frames(3);
  ASSERT_FALSE(device->captured().empty());
  for (float x : device->captured()) ASSERT_EQ(0.0f, x);

  // A restart: a new engine on the same preferences file starts silent, the switch off.
  r.e->RemoveStateWriter("settings");
  rig.reset();
  Rig again(prefsFile);
  SettingsManager& s2 = *again.MakeSettings();
  EXPECT_FALSE(s2.soundToggle->isOn);
  EXPECT_TRUE(again.audio->paused());
  EXPECT_TRUE(again.vibrator->patterns.empty());
  s2.soundToggle->SetIsOn(true);
  EXPECT_FALSE(again.audio->paused());
}

TEST_F(SettingsTest, TwoTapsWithinTheSlideOpenThePanelOnceThenItClosesAndSwitchesOff) {
  SettingsManager& s = *r.MakeSettings();
  engine::Button* tab = s.settingsTabButton.get();
  r.Click(tab);
  EXPECT_TRUE(s.IsPanelOpen());
  EXPECT_TRUE(s.isAnimating);
  EXPECT_TRUE(r.Panel().gameObject().activeSelf());
  EXPECT_EQ(s.settingsPressedSprite.asset.get(), r.Shown(tab));
  r.e.Frames(12);      // 0.2 s
  r.Click(tab);        // lands on a disabled button
  s.ToggleSettings();  // and a call past the button is refused while the slide runs
  EXPECT_TRUE(s.IsPanelOpen());
  r.e.Frames(14);
  EXPECT_FALSE(s.isAnimating);
  EXPECT_EQ(Vec2(0, 0), r.Panel().anchoredPosition);
  ASSERT_TRUE(tab->IsInteractable());

  r.Click(tab);
  EXPECT_FALSE(s.IsPanelOpen());
  EXPECT_EQ(s.settingsNormalSprite.asset.get(), r.Shown(tab));
  r.e.Frames(30);
  EXPECT_EQ(Vec2(0, 2500), r.Panel().anchoredPosition);
  EXPECT_FALSE(r.Panel().gameObject().activeSelf());
}

TEST_F(SettingsTest, TheSlideEasesOutOnRealTimeSoItMovesOverAFrozenFlight) {
  SettingsManager& s = *r.MakeSettings();
  r.e->time().timeScale = 0;
  s.OpenSettings();  // the slide's first step runs at once, on the last frame's time
  r.e.Frames(11);    // 12 frames in all: 0.2 s of 0.4, k = 1 - 0.5^3 = 0.875
  EXPECT_NEAR(2500 * (1 - 0.875f), r.Panel().anchoredPosition.y, 1.0f);
  r.e.Frames(14);
  EXPECT_EQ(Vec2(0, 0), r.Panel().anchoredPosition);
  EXPECT_TRUE(s.settingsTabButton->interactable);
}

// A quality button still cooling down when the panel closes stays off until the buttons are next
// refreshed: closing stops every routine of the panel.
TEST_F(SettingsTest, ClosingStopsAQualityCooldownUntilTheNextRefresh) {
  SettingsManager& s = *r.MakeSettings();
  s.OpenSettings();
  r.e.Frames(30);
  s.SetQualityLevel(3);
  s.CloseSettings();
  r.e.Frames(40);
  EXPECT_FALSE(s.qualityButtons[3].btn->interactable);
  s.UpdateQualityButtonsUI(3);
  EXPECT_TRUE(s.qualityButtons[3].btn->interactable);
}

TEST_F(SettingsTest, StateDumpNamesTheLevelAndWhatItApplied) {
  SettingsManager& s = *r.MakeSettings();
  s.SetQualityLevel(3);
  s.soundToggle->SetIsOn(false);
  const std::string json = r.e->DumpState();
  for (const char* part :
       {"\"settings\":{", "\"qualityLevel\":3", "\"shadows\":\"hardAndSoft\"", "\"shadowResolution\":2048",
        "\"shadowDistance\":110", "\"shadowCascades\":4", "\"antiAliasing\":4", "\"textureMipLimit\":0",
        "\"sound\":false", "\"vibration\":true"})
    EXPECT_NE(std::string::npos, json.find(part)) << part << " in " << json;
  r.e->Destroy(&s.gameObject());
  r.e.Frames(1);
  EXPECT_EQ(std::string::npos, r.e->DumpState().find("\"settings\":")) << r.e->DumpState();
}

// With the menu: a tab closes the open panel, and a tap on the open panel's own tab does too.
TEST_F(SettingsTest, MenuTabsCloseTheSettingsAndTheOpenTabIsTappableWhileTheyShow) {
  r.e->run().Get<game::MenuRunState>().hasSeenIntro = true;
  engine::GameObject* root = r.e->CreateObject("Menu");
  root->SetActive(false);
  auto* menu = root->AddComponent<game::MenuManager>();
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* p = r.e->CreateObject("Panel" + std::to_string(i), &root->transform());
    game::MenuPanel panel;
    panel.panelRect = p->AddComponent<engine::RectTransform>();
    menu->panels.push_back(panel);
    menu->tabButtons.push_back(r.NewButton(&root->transform(), "Tab" + std::to_string(i)));
  }
  root->SetActive(true);
  SettingsManager& s = *r.MakeSettings();
  menu->settingsButton = s.settingsTabButton;
  r.e.Frames(30);
  ASSERT_EQ(2, menu->currentOpenPanelIndex);
  EXPECT_FALSE(menu->tabButtons[2]->interactable);

  s.OpenSettings();
  EXPECT_TRUE(menu->tabButtons[2]->interactable);  // every tab while the overlay shows
  r.e.Frames(30);
  r.Click(menu->tabButtons[2].get());  // the open panel's own tab
  EXPECT_FALSE(s.IsPanelOpen());
  EXPECT_EQ(2, menu->currentOpenPanelIndex);
  EXPECT_FALSE(menu->tabButtons[2]->interactable);

  r.e.Frames(30);
  s.OpenSettings();
  r.e.Frames(30);
  r.Click(menu->tabButtons[0].get());
  EXPECT_FALSE(s.IsPanelOpen());
  EXPECT_EQ(0, menu->currentOpenPanelIndex);

  // Still sliding: the tab switches the panel, the settings stay open.
  r.e.Frames(30);
  s.OpenSettings();
  r.e.Frames(5);
  r.Click(menu->tabButtons[1].get());
  EXPECT_TRUE(s.IsPanelOpen());
  EXPECT_EQ(1, menu->currentOpenPanelIndex);
}

}  // namespace
