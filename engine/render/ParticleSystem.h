#pragma once
// A CPU particle system: particles are emitted at a rate and in bursts from a cone or a sphere,
// move with their start speed under gravity, and fade over their lifetime. Drawn by the renderer
// as camera-facing quads, one draw call per system, with the material of a ParticleSystemRenderer
// on the same object (a disabled ParticleSystemRenderer hides the system, as when the UI draws the
// particles itself).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

enum class ParticleShape { Cone, Sphere };
enum class SimulationSpace { Local, World };
const std::vector<std::pair<ParticleShape, const char*>>& EnumNamesOf(ParticleShape);
const std::vector<std::pair<SimulationSpace, const char*>>& EnumNamesOf(SimulationSpace);

struct Particle {
  Vec3 position{0};  // in the system's simulation space
  Vec3 velocity{0};
  float startSize = 1;
  float size = 1;  // current
  Color startColor = Color::White();
  Color color = Color::White();  // current
  float rotation = 0;            // degrees about the view axis
  float startLifetime = 1;
  float remainingLifetime = 1;
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 10;
  static void Reflect(RecordBuilder<ParticleBurst>& b) {
    b.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
  }
};

class ParticleSystem : public Component {
 public:
  // ---- main ---------------------------------------------------------------------------------
  float duration = 5;  // length of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::White();
  float startRotation = 0;    // degrees
  float randomRotation = 0;   // up to this many degrees added at random
  float gravityModifier = 0;  // times 9.81 down
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  // Runs on real time, so the effect keeps moving while the game is frozen (UI effects).
  bool useUnscaledTime = false;
  // Colour and size at the end of life; a particle moves from its start values to these.
  Color endColor = Color(1, 1, 1, 0);
  float endSizeMultiplier = 1;
  // ---- emission -----------------------------------------------------------------------------
  float emissionRate = 10;  // particles per second
  std::vector<ParticleBurst> bursts;
  // ---- shape --------------------------------------------------------------------------------
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;  // cone half angle, degrees, around +Z
  float shapeRadius = 1;  // cone base or sphere radius

  static void Reflect(TypeBuilder<ParticleSystem>& t);

  void Play();
  // Stops emitting; live particles run out their lives (or vanish with clear).
  void Stop(bool clear = false);
  // Stops and clears every particle system in root's tree, inactive ones included.
  static void StopAllIn(GameObject& root);
  void Clear();
  // Emits count particles now, playing or not.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && !stopped_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Copies up to out.size() live particles into out; returns how many.
  int GetParticles(std::span<Particle> out) const;
  const std::vector<Particle>& particles() const { return particles_; }
  float playbackTime() const { return cycleTime_; }

  // Advances the simulation by dt seconds (the frame does this with the scaled frame time).
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EmitOne();
  float Random01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool stopped_ = false;  // playing_ with stopped_: no more emission, waiting for the last ones
  float cycleTime_ = 0;
  float emitAccumulator_ = 0;
  uint64_t rng_ = 0;
};

}  // namespace engine
