// The fields, buttons and dump-state entries shared by the power-ups, the rewind and the UCAV.
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/mission/DroneController.h"
#include "game/mission/MissionBridge.h"

namespace game {

void DroneController::ReflectCombat(engine::TypeBuilder<DroneController>& t) {
  t.Field("maxRewindFrames", &DroneController::maxRewindFrames)
      .Field("rewindSpeedMultiplier", &DroneController::rewindSpeedMultiplier)
      .Field("rewindAudioClip", &DroneController::rewindAudioClip);
}

void DroneController::BindCombatButtons() {
  rewindDronePoses.SetCapacity(maxRewindFrames);
  rewindCamPoses.SetCapacity(maxRewindFrames);
  powerUps_->BindButtons();
  if (reviveButtonObj) reviveButtonObj->onClick.AddListener([this] { ReviveWithDiamonds(); });
  ucav_->BindButtons();
}

void DroneController::WriteCombatState(engine::JsonWriter& w) {
  powerUps_->WriteState(w);
  w.Field("isRewinding", isRewinding);
  w.Field("rewindFrames", rewindDronePoses.size());
  w.Field("currentLevelReviveCost", currentLevelReviveCost);
  ucav_->WriteState(w);
}

}  // namespace game
