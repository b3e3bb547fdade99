/*
 * Animates the drone model's propellers, blur discs, exhaust, wing trails and engine sound from
 * the mission state and a speed ratio. Bind supplies those sources and AttachParts the model's
 * pieces; the update methods then read the state afresh on each call and switch effects only when
 * they differ from what it asks for. Model parts may be absent, and each is tested before use.
 */
#include "game/mission/DroneRig.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace game {

using engine::GameObject;
using GS = GameState;

namespace {
bool StateIn(GS s, std::initializer_list<GS> set) {
  for (GS x : set)
    if (s == x) return true;
  return false;
}

void SetPartShown(GameObject* obj, bool active) {
  if (obj && obj->activeSelf() != active) obj->SetActive(active);
}
}  // namespace

void DroneRig::Reflect(engine::TypeBuilder<DroneRig>& t) {
  t.Field("propellerMaxSpeed", &DroneRig::propellerMaxSpeed);
}

// Keeps the address of the flow, so it must outlive the rig. The audio source is fetched through a
// callback on each use, so a replaced source is picked up.
void DroneRig::Bind(const MissionFlow& flow, std::function<float()> speedRatio,
                    std::function<engine::AudioSource*()> engineAudio) {
  flow_ = &flow;
  speedRatio_ = std::move(speedRatio);
  engineAudio_ = std::move(engineAudio);
}

// Starts a new model with discs hidden and trails stopped; the update methods bring them back when
// the state calls for it.
void DroneRig::AttachParts(Parts parts) {
  parts_ = std::move(parts);
  SetPartShown(parts_.propellerBlurQuad.get(), false);
  for (auto& disc : parts_.quadPropellerBlurQuads) SetPartShown(disc.get(), false);
  if (parts_.leftWingTrail) parts_.leftWingTrail->Stop(false);
  if (parts_.rightWingTrail) parts_.rightWingTrail->Stop(false);
}

void DroneRig::AnimatePropeller() {
  const float dt = time().deltaTime;
  const GS s = State();
  const float speedRatio = SpeedRatio();
  float spin = 0;
  // The 0.2 floor keeps the blades turning at a standstill, such as the start of a runway roll.
  if (StateIn(s, {GS::Boosting, GS::Flying, GS::Orbiting}))
    spin = propellerMaxSpeed * std::max(speedRatio, 0.2f);
  else if (s == GS::OutOfFuel)
    spin = 0.1f * propellerMaxSpeed;

  if (parts_.propeller)
    parts_.propeller->transform().Rotate(parts_.propellerAxis, spin * dt, engine::Space::Self);

  const bool discsOn = StateIn(s, {GS::Boosting, GS::Flying, GS::Orbiting, GS::OutOfFuel});
  auto spinDisc = [&](GameObject* disc) {
    if (!disc) return;
    SetPartShown(disc, discsOn);
    if (discsOn) disc->transform().Rotate(parts_.propellerBlurAxis, 0.3f * spin * dt, engine::Space::Self);
  };

  // A quadcopter without discs of its own falls back to the single disc.
  bool discsHandled = false;
  if (parts_.quadcopter) {
    // Rotors carry the quadcopter even when it has no forward speed, so they turn at a fixed rate
    // in launch and flight.
    const float rotorSpin = (s == GS::Boosting || s == GS::Flying) ? 0.8f * propellerMaxSpeed : spin;
    for (auto& rotor : parts_.quadPropellers)
      if (rotor) rotor->transform().Rotate(parts_.propellerAxis, rotorSpin * dt, engine::Space::Self);
    if (!parts_.quadPropellerBlurQuads.empty()) {
      for (auto& disc : parts_.quadPropellerBlurQuads) spinDisc(disc.get());
      discsHandled = true;
    }
  }
  if (!discsHandled) spinDisc(parts_.propellerBlurQuad.get());

  if (engine::ParticleSystem* exhaust = parts_.mainEngineVFX.get()) {
    if (s == GS::Flying || s == GS::Orbiting) {
      // At the floor of 0.2 this gives a rate of 46 and a start speed of 10; at full speed, 150
      // and 30.
      const float r = engine::Clamp01(std::max(speedRatio, 0.2f));
      exhaust->emissionRate = 20 + 130 * r;
      exhaust->startSpeed = 5 + 25 * r;
      if (!exhaust->isEmitting()) exhaust->Play();
    } else if (exhaust->isEmitting()) {
      exhaust->Stop(true);
    }
  }
}

// A ratio of 0.5 gives volume 0.75 and pitch 1.15; the clamp caps them at 1 and 1.4 when boost
// exceeds cruise speed.
void DroneRig::ModulateEngineSound() {
  engine::AudioSource* source = engineAudio_ ? engineAudio_() : nullptr;
  if (!source) return;
  if (StateIn(State(), {GS::Boosting, GS::Flying, GS::Orbiting, GS::OutOfFuel})) {
    const float r = engine::Clamp01(SpeedRatio());
    if (!source->isPlaying() && source->clip) source->Play();
    source->volume = 0.5f + 0.5f * r;
    source->pitch = 0.9f + 0.5f * r;
  } else if (source->isPlaying() && State() != GS::Paused) {
    // While paused the engine sound is held (paused), not stopped, so it resumes where it was.
    source->Stop();
  }
}

void DroneRig::ManageWingTrails() {
  const bool on = StateIn(State(), {GS::Boosting, GS::Flying, GS::Orbiting, GS::OutOfFuel});
  for (engine::ParticleSystem* trail : {parts_.leftWingTrail.get(), parts_.rightWingTrail.get()}) {
    if (!trail) continue;
    // Tested first so that a running trail isn't started again on every call.
    const bool playing = trail->isEmitting();
    if (on && !playing)
      trail->Play();
    else if (!on && playing)
      trail->Stop(false);
  }
}

// Holds only once the state has left Flying and Orbiting; otherwise the next AnimatePropeller
// starts the exhaust again.
void DroneRig::StopExhaust() {
  if (parts_.mainEngineVFX) parts_.mainEngineVFX->Stop(true);
}

}  // namespace game
