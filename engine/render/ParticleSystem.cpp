/*
 * Runs a particle effect on the CPU, from seeding and emission to ageing and removal. Update
 * passes a frame time to Simulate, which first emits what the elapsed slice of the cycle owes and
 * then moves, tints and compacts the live particles in one pass. Play, Stop and the end of a cycle
 * only switch emission; particles already in the list keep being simulated. Awake has to seed the
 * generator before the first emission, since EmitOne draws from it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr int kParticleLimit = 100000;
std::atomic<uint64_t> systemsMade{0};
}  // namespace

// The argument's value is ignored; its type alone selects the overload.
const std::vector<std::pair<ParticleShape, const char*>>& EnumNamesOf(ParticleShape) {
  static const std::vector<std::pair<ParticleShape, const char*>> names{{ParticleShape::Cone, "Cone"},
                                                                        {ParticleShape::Sphere, "Sphere"}};
  return names;
}

const std::vector<std::pair<SimulationSpace, const char*>>& EnumNamesOf(SimulationSpace) {
  static const std::vector<std::pair<SimulationSpace, const char*>> names{{SimulationSpace::Local, "Local"},
                                                                          {SimulationSpace::World, "World"}};
  return names;
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startRotation", &ParticleSystem::startRotation)
      .Field("randomRotation", &ParticleSystem::randomRotation)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius);
}

void ParticleSystem::Awake() {
  // Particles draw their randomness from a source of their own, so effects never shift the
  // game's random sequence.
  rng_ = (std::hash<std::string>{}(name()) ^ (0x9E3779B97F4A7C15ull * ++systemsMade)) | 1;
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  if (auto* r = engine().GetSystem<RenderSystem>()) r->AddParticleSystem(this);
}

void ParticleSystem::OnDisable() {
  if (auto* r = engine().GetSystem<RenderSystem>()) r->RemoveParticleSystem(this);
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? time().unscaledDeltaTime : time().deltaTime); }

// A xorshift step followed by a multiplication. The top 24 bits of the product are divided by
// 2^24, which a float holds exactly, so the result lies in [0, 1) and never rounds up to 1.
float ParticleSystem::Random01() {
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play() {
  // Calling this while playing changes nothing; restarting a running cycle takes a Stop first.
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0;
  emitAccumulator_ = 0;
  // Bursts at time 0 fire on the first step.
  for (const ParticleBurst& b : bursts)
    if (b.time <= 0) Emit(b.count);
}

void ParticleSystem::StopAllIn(GameObject& root) {
  for (ParticleSystem* p : root.GetComponentsInChildren<ParticleSystem>(true)) p->Stop(true);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  for (int i = 0; i < count; ++i) EmitOne();
}

// Adds one particle, or silently none once the list holds maxParticles, itself clamped to
// 0..kParticleLimit.
void ParticleSystem::EmitOne() {
  const int limit = std::clamp(maxParticles, 0, kParticleLimit);
  if (static_cast<int>(particles_.size()) >= limit) return;
  // Room for the most at the first emission, so that emitting never allocates again; the many
  // pooled effects that never play cost nothing.
  if (particles_.capacity() < static_cast<size_t>(limit)) particles_.reserve(static_cast<size_t>(limit));
  Vec3 pos(0), dir(0, 0, 1);
  if (shape == ParticleShape::Cone) {
    // A point on the base disc; its direction leans out by the cone angle in proportion to its
    // distance from the axis, so the spray widens like a cone.
    float r = std::sqrt(Random01());
    float az = Random01() * 2 * kPi;
    Vec2 radial(std::cos(az), std::sin(az));
    pos = Vec3(radial * (r * shapeRadius), 0);
    float tilt = Clamp(shapeAngle, 0.0f, 90.0f) * kDeg2Rad * r;
    dir = Vec3(radial * std::sin(tilt), std::cos(tilt));
  } else {
    // A uniform z with a uniform azimuth covers the sphere's surface evenly, and the cube root
    // below does the same for its volume. Particles fly straight out from the centre.
    float z = Random01() * 2 - 1;
    float az = Random01() * 2 * kPi;
    float s = std::sqrt(std::max(0.0f, 1 - z * z));
    dir = Vec3(s * std::cos(az), s * std::sin(az), z);
    pos = dir * (shapeRadius * std::cbrt(Random01()));
  }
  Particle p;
  p.velocity = dir * startSpeed;
  p.position = pos;
  // World particles are placed by the transform once, at birth, so later movement of the object
  // does not carry them along.
  if (simulationSpace == SimulationSpace::World) {
    Transform& t = transform();
    p.position = t.TransformPoint(pos);
    p.velocity = t.TransformDirection(dir) * startSpeed;
  }
  p.startSize = p.size = startSize;
  p.startColor = p.color = startColor;
  p.rotation = startRotation + randomRotation * Random01();
  // The floor keeps the age division in Simulate away from zero.
  p.startLifetime = p.remainingLifetime = std::max(startLifetime, 1e-3f);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  if (playing_) {
    float before = cycleTime_;
    cycleTime_ += dt;
    const float cycle = std::max(duration, 1e-3f);
    // Bursts whose time falls in (before, now], across a cycle wrap when looping.
    for (const ParticleBurst& b : bursts) {
      // With a cycle of 5, a step from 4.9 to 5.1 fires a burst at 4.95 here, one at 0 by the
      // second test and one at 0.05 by the third. The next step starts from 0.1, so none of them
      // repeats.
      if (b.time > before && b.time <= std::min(cycleTime_, cycle)) Emit(b.count);
      if (looping && cycleTime_ >= cycle && b.time <= 0) Emit(b.count);
      if (looping && cycleTime_ >= cycle && b.time > 0 && b.time <= cycleTime_ - cycle) Emit(b.count);
    }
    float emitEnd = looping ? cycleTime_ : std::min(cycleTime_, cycle);
    // The fraction of a particle left over is carried to the next step. At a rate of 10 and steps
    // of 0.25 s, 2.5 are owed: 2 are emitted, and the remaining 0.5 makes it 3 next time. Without
    // looping, time past the end of the cycle earns nothing.
    emitAccumulator_ += std::max(emissionRate, 0.0f) * std::max(0.0f, emitEnd - before);
    int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    Emit(n);
    if (cycleTime_ >= cycle) {
      if (looping)
        cycleTime_ = std::fmod(cycleTime_, cycle);
      else
        playing_ = false;
    }
  }
  if (particles_.empty()) return;
  Vec3 gravity(0, -kGravity * gravityModifier, 0);
  // Local particles move in the object's own axes, so world down is converted into them; otherwise
  // a rotated system's particles would fall sideways.
  if (simulationSpace == SimulationSpace::Local && gravityModifier != 0)
    gravity = transform().InverseTransformDirection(gravity);
  // Survivors are written back over the expired ones in their original order. live never passes i,
  // so no unread particle is overwritten.
  size_t live = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    // Age runs from 0 at birth towards 1 at death. With a lifetime of 5 and 3.75 left it is 0.25,
    // and an endSizeMultiplier of 3 then gives 1.5 times the start size. endColor is likewise a
    // factor on the start colour, not a replacement for it.
    float age = 1 - p.remainingLifetime / p.startLifetime;
    Color tint = Lerp(Color::White(), endColor, age);
    p.color = p.startColor * tint;
    p.size = p.startSize * LerpUnclamped(1.0f, endSizeMultiplier, age);
    particles_[live++] = p;
  }
  particles_.resize(live);
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  // A larger buffer keeps its old contents beyond the returned count.
  size_t n = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), n, out.begin());
  return static_cast<int>(n);
}

}  // namespace engine
