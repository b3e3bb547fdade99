/*
 * Animates a button's scale on press and release and plays the sound chosen by soundType on press.
 * Both pointer handlers go through StartScale, which keeps one scale routine at a time, and both
 * derive their target from the resting scale saved in Awake.
 */
#include "game/feedback/JuicyButton.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/feedback/AudioManager.h"

namespace game {

const std::vector<std::pair<JuicyButton::ButtonSoundType, const char*>>& EnumNamesOf(
    JuicyButton::ButtonSoundType) {
  using T = JuicyButton::ButtonSoundType;
  // Built on the first call and kept, so the returned reference stays valid. A new sound type
  // needs a row here as well as a case in PlayButtonSound.
  static const std::vector<std::pair<T, const char*>> names = {
      {T::StandardClick, "StandardClick"},
      {T::BackButton, "BackButton"},
      {T::EquipmentTab, "EquipmentTab"},
      {T::LogisticsTab, "LogisticsTab"},
      {T::ChallengeTab, "ChallengeTab"},
      {T::OperationTab, "OperationTab"},
      {T::ControlledByScript, "ControlledByScript"},
  };
  return names;
}

void JuicyButton::Reflect(engine::TypeBuilder<JuicyButton>& t) {
  t.Field("soundType", &JuicyButton::soundType)
      .Field("shrinkAmount", &JuicyButton::shrinkAmount)
      .Field("animationSpeed", &JuicyButton::animationSpeed);
}

void JuicyButton::Awake() { originalScale = transform().localScale(); }

void JuicyButton::OnPointerDown(engine::PointerEventData&) {
  // A switched-off button (the tutorial locks some) ignores the finger altogether.
  if (!isActiveAndEnabled()) return;
  // Measured from the resting scale, not the current one, so quick repeated presses don't add up:
  // 0.9 stays 0.9 and never becomes 0.81.
  StartScale(originalScale * shrinkAmount);
  PlayButtonSound();
}

void JuicyButton::OnPointerUp(engine::PointerEventData&) {
  if (!isActiveAndEnabled()) return;
  StartScale(originalScale);
}

void JuicyButton::StartScale(const engine::Vec3& target) {
  // Otherwise the shrinking and the growing routine would pull the scale in opposite directions.
  StopRoutine(scaleRoutine_);
  scaleRoutine_ = StartRoutine(ScaleTo(target));
}

engine::Routine JuicyButton::ScaleTo(engine::Vec3 targetScale) {
  while (true) {
    const engine::Vec3 current = transform().localScale();
    // Each step closes only a share of the gap, so the scale could creep on for a long time;
    // within 0.01 it snaps to the target and the routine ends.
    if (glm::distance(current, targetScale) <= 0.01f) {
      transform().SetLocalScale(targetScale);
      co_return;
    }
    // At speed 20 and 60 frames a second each step closes about a third of the gap. A frame longer
    // than 0.05 s is clamped to 1 and lands on the target instead of passing it.
    const float k = std::clamp(time().deltaTime * animationSpeed, 0.0f, 1.0f);
    transform().SetLocalScale(current + (targetScale - current) * k);
    co_await engine::NextFrame();
  }
}

void JuicyButton::PlayButtonSound() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  switch (soundType) {
    case ButtonSoundType::StandardClick:
      audio->PlaySound(audio->standardClickSound);
      break;
    case ButtonSoundType::BackButton:
      audio->PlaySound(audio->backButtonSound);
      break;
    case ButtonSoundType::EquipmentTab:
      audio->PlaySound(audio->equipmentTabSound);
      break;
    case ButtonSoundType::LogisticsTab:
      audio->PlaySound(audio->logisticsTabSound);
      break;
    case ButtonSoundType::ChallengeTab:
      audio->PlaySound(audio->challengeTabSound);
      break;
    case ButtonSoundType::OperationTab:
      audio->PlaySound(audio->operationTabSound);
      break;
    case ButtonSoundType::ControlledByScript:
      break;
    default:
      break;  // a number from data that names no sound
  }
}

}  // namespace game
