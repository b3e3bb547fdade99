#pragma once
// Press feedback for a UI button: it shrinks while held, springs back on release, and plays its
// click sound the moment it is pressed (also when the press ends elsewhere and no click follows,
// and also on a button that is not interactable, so a refused tap is still heard).
#include <utility>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

class JuicyButton : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
 public:
  // Which click sound a press plays.
  enum class ButtonSoundType : int32_t {
    StandardClick = 0,
    BackButton = 1,
    EquipmentTab = 2,
    LogisticsTab = 3,
    ChallengeTab = 4,
    OperationTab = 5,
    ControlledByScript = 6,  // the code that handles the button plays its own sound
  };

  ButtonSoundType soundType = ButtonSoundType::StandardClick;
  float shrinkAmount = 0.9f;      // scale factor while held
  float animationSpeed = 20;      // per second: the share of the remaining gap closed per second
  engine::Vec3 originalScale{1};  // the resting scale, taken when the button first becomes active

  static void Reflect(engine::TypeBuilder<JuicyButton>& t);

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void PlayButtonSound();

  // Moves the scale toward target every frame in game time (it halts while the game is frozen).
  engine::Routine ScaleTo(engine::Vec3 targetScale);

 private:
  void StartScale(const engine::Vec3& target);
  engine::RoutineHandle scaleRoutine_;
};

const std::vector<std::pair<JuicyButton::ButtonSoundType, const char*>>& EnumNamesOf(
    JuicyButton::ButtonSoundType);

}  // namespace game
