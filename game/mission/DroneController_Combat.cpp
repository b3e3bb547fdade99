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
      .Field("rewindAudioClip", &DroneController::rewindAudioClip)
      .Field("ucavOrbitRadius", &DroneController::ucavOrbitRadius)
      .Field("normalMissilePrefab", &DroneController::normalMissilePrefab)
      .Field("premiumMissilePrefab", &DroneController::premiumMissilePrefab);
}

void DroneController::BindCombatButtons() {
  rewindDronePoses.SetCapacity(maxRewindFrames);
  rewindCamPoses.SetCapacity(maxRewindFrames);
  powerUps_->BindButtons();
  if (reviveButtonObj) reviveButtonObj->onClick.AddListener([this] { ReviveWithDiamonds(); });
  if (engine::Button* b = hud_->ucav.normalFireButton.get())
    b->onClick.AddListener([this] { FireUCAVMissile(false); });
  if (engine::Button* b = hud_->ucav.premiumFireButton.get())
    b->onClick.AddListener([this] { FireUCAVMissile(true); });
}

void DroneController::WriteCombatState(engine::JsonWriter& w) {
  powerUps_->WriteState(w);
  w.Field("isRewinding", isRewinding);
  w.Field("rewindFrames", rewindDronePoses.size());
  w.Field("currentLevelReviveCost", currentLevelReviveCost);
  w.Field("orbitAngle", orbitAngle);
  w.Key("ucavLookPoint").BeginArray().Number(ucavLookPoint.x).Number(ucavLookPoint.y).Number(ucavLookPoint.z);
  w.EndArray();
  w.Field("freeNormalMissiles", freeNormalMissiles);
  w.Field("purchasedNormalMissiles", purchasedNormalMissiles);
  w.Field("purchasedPremiumMissiles", purchasedPremiumMissiles);
}

}  // namespace game
