#pragma once
// The moving parts of the drone model in the air: the propeller (or a quadcopter's four rotors)
// and their blur discs, the exhaust, the wing trails and the engine sound, each following the
// mission's state and the drone's speed. A component of the mission object: the controller hands
// it the parts of each model it assembles and runs it every frame after the state's handler.
#include <functional>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/mission/MissionFlow.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace game {

class DroneRig : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using ParticlesRef = engine::Ref<engine::ParticleSystem>;

  // The parts of one drone model (its DroneBody's).
  struct Parts {
    bool quadcopter = false;
    ObjRef propeller;
    engine::Vec3 propellerAxis{0, 0, 1};
    std::vector<ObjRef> quadPropellers;
    ObjRef propellerBlurQuad;
    std::vector<ObjRef> quadPropellerBlurQuads;
    engine::Vec3 propellerBlurAxis{0, 0, 1};
    ParticlesRef mainEngineVFX, leftWingTrail, rightWingTrail;
  };

  static void Reflect(engine::TypeBuilder<DroneRig>& t);

  // The state the parts follow, the drone's speed as a share of its top boost speed, and the
  // engine's looping sound.
  void Bind(const MissionFlow& flow, std::function<float()> speedRatio,
            std::function<engine::AudioSource*()> engineAudio);
  // Takes the parts of the model just assembled: blur discs hidden, trails stopped.
  void AttachParts(Parts parts);
  const Parts& parts() const { return parts_; }

  void AnimatePropeller();
  void ModulateEngineSound();
  void ManageWingTrails();
  // The drone is gone: the exhaust stops at once.
  void StopExhaust();

 private:
  float propellerMaxSpeed = 2000;  // degrees per second at top boost speed

  const MissionFlow* flow_ = nullptr;
  std::function<float()> speedRatio_;
  std::function<engine::AudioSource*()> engineAudio_;
  Parts parts_;
  GameState State() const { return flow_ ? flow_->state() : GameState::InMenu; }
  float SpeedRatio() const { return speedRatio_ ? speedRatio_() : 0; }
};

}  // namespace game
