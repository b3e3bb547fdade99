#pragma once
// The two power-ups of free flight: nitro doubles the cruise speed for up to 3 s and lets hits
// pass, the shield absorbs the next hit within its time. Both are owned in the save file and spent
// here; their time runs on the real clock, so a pause does not stretch them. A component of the
// mission object: the controller gives it the drone's effects and the cruise speed it boosts, and
// asks it whether a hit gets through.
#include <functional>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class JsonWriter;
class ParticleSystem;
}  // namespace engine

namespace game {

class MissionHud;

class PowerUps : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<PowerUps>& t);

  // The HUD whose buttons spend the power-ups, and the cruise speed the nitro doubles.
  void Bind(MissionHud& hud, std::function<float()> cruiseSpeed, std::function<void(float)> setCruiseSpeed);
  // Connects the HUD's nitro and shield buttons.
  void BindButtons();
  // The nitro flame and the shield bubble of the drone model just assembled; the bubble hides.
  void AttachToDrone(engine::Ref<engine::ParticleSystem> nitroVFX,
                     engine::Ref<engine::GameObject> shieldSphere);

  void UseNitroTactical();
  engine::Routine NitroBoostRoutine(float duration);
  void UseShieldTactical();
  engine::Routine ShieldRoutine();
  // Starts the shield's timer, replacing one still counting (a revive's free shield).
  void RaiseShield();
  // A hit on the drone: true when a power-up takes it (the nitro lets it pass, the shield bursts).
  bool AbsorbHit();
  // The drone is gone: both power-ups end with it.
  void EndWithDrone();

  bool IsNitroActive() const { return isNitroActive_; }
  bool IsShieldActive() const { return isShieldActive_; }
  engine::GameObject* ShieldSphere() const { return shieldSphere_.get(); }
  void WriteState(engine::JsonWriter& w) const;

 private:
  void SetShieldShown(bool shown);
  void SetNitroButtonInteractable(bool interactable);
  void SetShieldButtonInteractable(bool interactable);

  MissionHud* hud_ = nullptr;
  std::function<float()> cruiseSpeed_;
  std::function<void(float)> setCruiseSpeed_;
  engine::Ref<engine::ParticleSystem> nitroVFX_;
  engine::Ref<engine::GameObject> shieldSphere_;
  bool isNitroActive_ = false;
  bool isShieldActive_ = false;
  engine::RoutineHandle nitroRoutine_, shieldRoutine_;
  float nitroRememberedSpeed_ = 0;
};

}  // namespace game
