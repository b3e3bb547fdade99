#pragma once
// The settings panel: it slides down over the menu (or over a paused flight) and offers the
// graphics quality level (0 to 3), a sound switch and a vibration switch. Each choice takes
// effect at once and is kept in the preference store; the stored choices are applied again at
// every scene start, before the player can touch anything.
//
// One per main scene; Instance() is the most recently created one. Slides and button cooldowns
// run on real time, so the panel works over a flight frozen by the pause panel.
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "game/menus/QualityBtnData.h"

namespace engine {
class JsonWriter;
class RectTransform;
class Toggle;
}  // namespace engine

namespace game {

class SettingsManager : public engine::Component {
 public:
  static constexpr const char* kQualityKey = "QualityLevel";
  static constexpr const char* kSoundKey = "Sound";
  static constexpr const char* kVibrationKey = "Vibration";
  static constexpr int kDefaultQuality = 1;

  // The last one woken is the instance (a scene's own panel takes over from a kept one).
  static SettingsManager* Instance() { return engine::CurrentInstance<SettingsManager>(); }

  engine::Ref<engine::RectTransform> settingsPanel;
  engine::Vec2 hiddenPosition{0, 2500};
  float slideDuration = 0.4f;
  bool isAnimating = false;
  engine::Ref<engine::Button> settingsTabButton;
  engine::AssetRef<engine::Sprite> settingsNormalSprite;
  engine::AssetRef<engine::Sprite> settingsPressedSprite;
  engine::Ref<engine::Toggle> vibrationToggle;
  engine::Ref<engine::Toggle> soundToggle;
  std::vector<QualityBtnData> qualityButtons;  // by level, 0 to 3
  // A button inside the panel that closes it; optional.
  engine::Ref<engine::Button> closeButton;

  static void Reflect(engine::TypeBuilder<SettingsManager>& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool IsPanelOpen() const { return isPanelOpen_; }
  void ToggleSettings();
  void OpenSettings();
  void CloseSettings();
  void SetQualityLevel(int index);
  void ApplyMobileQuality(int index);
  void UpdateQualityButtonsUI(int currentActiveIndex);
  void ToggleVibration(bool isOn);
  void ToggleSound(bool isOn);

  engine::Routine JuicySlide(engine::Ref<engine::RectTransform> rect, engine::Vec2 targetPos,
                             bool disableAfter);
  engine::Routine ButtonCooldownRoutine(engine::Ref<engine::Button> btn);

 private:
  static void ShowSprite(engine::Button* button, const engine::AssetRef<engine::Sprite>& sprite);
  void SetAudioPaused(bool paused);
  void PlayClickHaptic();
  void WriteState(engine::JsonWriter& w) const;

  bool isPanelOpen_ = false;
  bool stateWriterAdded_ = false;
};

}  // namespace game
