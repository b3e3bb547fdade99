/*
 * Binds the settings panel's switches and level buttons, applies the stored choices at scene
 * start, and slides the panel in and out. A choice is first written to the preferences and saved,
 * then put into force, so the store and the running game change together. Opening and closing flip
 * isPanelOpen_ at once, while isAnimating is set for as long as the slide runs and blocks further
 * toggles. Slide and button cooldown both last slideDuration.
 */
#include "game/menus/SettingsManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/platform/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/feedback/HapticManager.h"
#include "game/menus/MenuManager.h"

namespace game {

using engine::Vec2;

void SettingsManager::Reflect(engine::TypeBuilder<SettingsManager>& t) {
  t.Field("settingsPanel", &SettingsManager::settingsPanel)
      .Field("hiddenPosition", &SettingsManager::hiddenPosition)
      .Field("slideDuration", &SettingsManager::slideDuration)
      .Field("settingsTabButton", &SettingsManager::settingsTabButton)
      .Field("settingsNormalSprite", &SettingsManager::settingsNormalSprite)
      .Field("settingsPressedSprite", &SettingsManager::settingsPressedSprite)
      .Field("vibrationToggle", &SettingsManager::vibrationToggle)
      .Field("soundToggle", &SettingsManager::soundToggle)
      .Field("qualityButtons", &SettingsManager::qualityButtons)
      .Field("closeButton", &SettingsManager::closeButton);
}

void SettingsManager::Awake() {
  engine().instances().Set(*this);
  if (settingsTabButton) settingsTabButton->onClick.AddListener([this] { ToggleSettings(); });
  if (closeButton) closeButton->onClick.AddListener([this] { CloseSettings(); });
  // Button i selects level i, so the order of qualityButtons carries meaning. An entry without a
  // button is skipped but keeps its number: with entry 1 unset, the next button still selects
  // level 2. The level is copied into the listener, which outlives the loop.
  for (size_t i = 0; i < qualityButtons.size(); ++i) {
    const int level = static_cast<int>(i);
    if (qualityButtons[i].btn)
      qualityButtons[i].btn->onClick.AddListener([this, level] { SetQualityLevel(level); });
  }
  // The writer captures this, so it has to go before the object does; OnDestroy() removes it if
  // stateWriterAdded_ shows that Awake() ran.
  engine().AddStateWriter("settings", [this](engine::JsonWriter& w) { WriteState(w); });
  stateWriterAdded_ = true;
}

void SettingsManager::OnDestroy() {
  engine().instances().Release(*this);
  if (stateWriterAdded_) engine().RemoveStateWriter("settings");
  stateWriterAdded_ = false;
}

void SettingsManager::Start() {
  if (settingsPanel) {
    // Moved to its hidden place before it is switched off, so the first OpenSettings() slides it
    // in from there and not from where the scene has it.
    settingsPanel->anchoredPosition = hiddenPosition;
    settingsPanel->gameObject().SetActive(false);
  }
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  // The looks first, without events: the start of a scene gives no haptic.
  if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(prefs.GetInt(kVibrationKey, 1) == 1);
  if (soundToggle) soundToggle->SetIsOnWithoutNotify(prefs.GetInt(kSoundKey, 1) == 1);
  if (vibrationToggle) vibrationToggle->onValueChanged.AddListener([this](bool on) { ToggleVibration(on); });
  if (soundToggle) soundToggle->onValueChanged.AddListener([this](bool on) { ToggleSound(on); });
  // Sound defaults to on: a store without the key gives 1, so audio is not paused. ToggleSound()
  // would also write the store and give a haptic, which a scene start must not do.
  SetAudioPaused(prefs.GetInt(kSoundKey, 1) == 0);
  const int index = prefs.GetInt(kQualityKey, kDefaultQuality);
  ApplyMobileQuality(index);
  UpdateQualityButtonsUI(index);
}

void SettingsManager::SetAudioPaused(bool paused) {
  if (auto* audio = engine().GetSystem<engine::AudioSystem>()) audio->SetPaused(paused);
}

void SettingsManager::PlayClickHaptic() {
  if (HapticManager* h = HapticManager::Instance()) h->PlayClickHaptic();
}

void SettingsManager::SetQualityLevel(int index) {
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  prefs.SetInt(kQualityKey, index);
  prefs.Save();
  ApplyMobileQuality(index);
  // Redrawing has to come before the cooldown below: it makes the buttons clickable again, and
  // afterwards it would undo the lock on the one just pressed.
  UpdateQualityButtonsUI(index);
  PlayClickHaptic();
  if (index >= 0 && index < static_cast<int>(qualityButtons.size())) {
    engine::Button* btn = qualityButtons[static_cast<size_t>(index)].btn.get();
    if (btn && btn->gameObject().activeInHierarchy()) StartRoutine(ButtonCooldownRoutine(btn));
  }
}

void SettingsManager::ApplyMobileQuality(int index) {
  if (auto* quality = engine().GetSystem<engine::QualitySettings>()) quality->ApplyLevel(index);
}

void SettingsManager::ShowSprite(engine::Button* button, const engine::AssetRef<engine::Sprite>& sprite) {
  // A missing sprite leaves the button's present look in place.
  if (!button || !sprite) return;
  auto* image = dynamic_cast<engine::Image*>(button->targetGraphic.get());
  if (!image) image = button->GetComponent<engine::Image>();
  if (image) image->SetSprite(sprite.asset);
}

// With currentActiveIndex 2, entry 2 gets its selected sprite and the others their normal ones; an
// index outside the list leaves no button marked as chosen.
void SettingsManager::UpdateQualityButtonsUI(int currentActiveIndex) {
  for (size_t i = 0; i < qualityButtons.size(); ++i) {
    QualityBtnData& q = qualityButtons[i];
    if (!q.btn) continue;
    q.btn->interactable = true;
    ShowSprite(q.btn.get(), static_cast<int>(i) == currentActiveIndex ? q.selectedSprite : q.normalSprite);
  }
}

void SettingsManager::ToggleVibration(bool isOn) {
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  prefs.SetInt(kVibrationKey, isOn ? 1 : 0);
  prefs.Save();
  // Felt only when switched on: the haptic reads the value just stored.
  if (isOn) PlayClickHaptic();
}

void SettingsManager::ToggleSound(bool isOn) {
  engine::Preferences& prefs = engine::Preferences::Of(engine());
  prefs.SetInt(kSoundKey, isOn ? 1 : 0);
  prefs.Save();
  SetAudioPaused(!isOn);
  PlayClickHaptic();
}

void SettingsManager::ToggleSettings() {
  if (isAnimating) return;
  if (isPanelOpen_)
    CloseSettings();
  else
    OpenSettings();
}

void SettingsManager::OpenSettings() {
  if (isPanelOpen_ || isAnimating) return;
  isPanelOpen_ = true;
  if (settingsPanel) settingsPanel->gameObject().SetActive(true);
  if (MenuManager* menu = MenuManager::Instance()) menu->ToggleSettingsVisuals(true);
  ShowSprite(settingsTabButton.get(), settingsPressedSprite);
  // Has to come before the new routines start, or it would cancel them too. isAnimating must be
  // false by now: a slide cut off midway would leave the flag set, and ToggleSettings() would
  // refuse from then on.
  StopAllRoutines();
  if (settingsTabButton) StartRoutine(ButtonCooldownRoutine(settingsTabButton));
  StartRoutine(JuicySlide(settingsPanel, Vec2(0, 0), false));
}

void SettingsManager::CloseSettings() {
  if (!isPanelOpen_ || isAnimating) return;
  isPanelOpen_ = false;
  if (MenuManager* menu = MenuManager::Instance()) menu->ToggleSettingsVisuals(false);
  ShowSprite(settingsTabButton.get(), settingsNormalSprite);
  StopAllRoutines();
  if (settingsTabButton) StartRoutine(ButtonCooldownRoutine(settingsTabButton));
  StartRoutine(JuicySlide(settingsPanel, hiddenPosition, true));
}

// Starts from wherever the panel stands and eases on unscaled time. With the default 0.4 s and a
// start at y 2500, t = 0.1 gives 1 - 0.75^3 = 0.578, so y is about 1055 on its way to 0. Without a
// rectangle it returns before isAnimating is set.
engine::Routine SettingsManager::JuicySlide(engine::Ref<engine::RectTransform> rect, Vec2 targetPos,
                                            bool disableAfter) {
  if (!rect) co_return;
  isAnimating = true;
  const Vec2 start = rect->anchoredPosition;
  float t = 0;
  while (t < slideDuration) {
    t += time().unscaledDeltaTime;
    const float k = MenuManager::SlideEase(t, slideDuration);
    // The rectangle can vanish while the routine waits for a frame; breaking out, unlike
    // returning, still reaches the reset of isAnimating.
    if (!rect) break;
    rect->anchoredPosition = start + (targetPos - start) * k;
    co_await engine::NextFrame();
  }
  if (rect) {
    // Lands on the exact target, also when slideDuration is 0 and the loop does not run.
    rect->anchoredPosition = targetPos;
    if (disableAfter) rect->gameObject().SetActive(false);
  }
  isAnimating = false;
}

engine::Routine SettingsManager::ButtonCooldownRoutine(engine::Ref<engine::Button> btn) {
  if (!btn) co_return;
  btn->interactable = false;
  // Real time, like the slide, so the button comes back even at time scale 0.
  co_await engine::SecondsRealtime(slideDuration);
  if (btn) btn->interactable = true;
}

void SettingsManager::WriteState(engine::JsonWriter& w) const {
  w.BeginObject();
  const engine::Preferences& prefs = engine::Preferences::Of(engine());
  w.Field("open", isPanelOpen_);
  w.Field("animating", isAnimating);
  w.Field("sound", prefs.GetInt(kSoundKey, 1) == 1);
  w.Field("vibration", prefs.GetInt(kVibrationKey, 1) == 1);
  // The sound field above is the stored choice; this is what the audio system is doing. Fields of
  // an absent system are left out.
  if (auto* audio = engine().GetSystem<engine::AudioSystem>()) w.Field("audioPaused", audio->paused());
  if (auto* q = engine().GetSystem<engine::QualitySettings>()) {
    w.Field("qualityLevel", q->currentLevel);
    w.Field("shadows", q->shadows == engine::ShadowQuality::Disable    ? "off"
                       : q->shadows == engine::ShadowQuality::HardOnly ? "hard"
                                                                       : "hardAndSoft");
    w.Field("shadowResolution", q->shadowMapSize());
    w.Field("shadowDistance", q->shadowDistance);
    w.Field("shadowCascades", q->cascadeCount());
    w.Field("antiAliasing", q->antiAliasing);
    w.Field("textureMipLimit", q->masterTextureLimit);
    w.Field("vSyncCount", q->vSyncCount);
    w.Field("targetFrameRate", q->targetFrameRate);
  }
  w.EndObject();
}

}  // namespace game
