// The buttons and dump-state entries of the power-ups, the rewind and the UCAV, which are their own
// components on this object.
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"

namespace game {

void DroneController::BindCombatButtons() {
  rewind_->SizeRecording();
  powerUps_->BindButtons();
  if (reviveButtonObj) reviveButtonObj->onClick.AddListener([this] { rewind_->ReviveWithDiamonds(); });
  ucav_->BindButtons();
}

void DroneController::WriteCombatState(engine::JsonWriter& w) {
  powerUps_->WriteState(w);
  rewind_->WriteState(w);
  ucav_->WriteState(w);
}

}  // namespace game
