/*
 * Keeps instances of effect templates switched off under its own transform and lends them out.
 * Start fills slots_ from stock; the static Spawn and Despawn reach the pool through Instance and
 * fall back to plain instances when it cannot serve. A slot belongs to its template by path and
 * stays in slots_ for good, marked out while its instance is in use. Update brings back those
 * whose delay has run out.
 */
#include "game/effects/EffectPool.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void EffectPool::Reflect(engine::TypeBuilder<EffectPool>& t) { t.Field("stock", &EffectPool::stock); }

void EffectPool::Awake() { ClaimInstance(false); }

void EffectPool::Start() {
  size_t total = 0;
  // A negative count is taken as 0; cast directly to size_t, -1 would become a huge number to
  // reserve.
  for (const Stock& s : stock) total += static_cast<size_t>(std::max(s.count, 0));
  slots_.reserve(total);
  for (const Stock& s : stock) Prewarm(s.effect, s.count);
}

void EffectPool::Prewarm(const engine::TemplateRef& effect, int count) {
  const engine::GameObject* prototype = effect.path.empty() ? nullptr : effect.get();
  if (!prototype) return;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine().Instantiate(*prototype, &transform());
    Slot slot;
    slot.instance = go;
    slot.path = effect.path;
    PutAway(slot);
    slots_.push_back(std::move(slot));
  }
}

int EffectPool::IdleCount(const engine::TemplateRef& effect) const {
  int n = 0;
  for (const Slot& s : slots_)
    if (!s.out && s.path == effect.path && s.instance) ++n;
  return n;
}

// Also clears any pending return. The slot is marked idle even if its instance is gone; Take and
// IdleCount skip such slots.
void EffectPool::PutAway(Slot& slot) {
  slot.out = false;
  slot.returnAt = -1;
  engine::GameObject* go = slot.instance.get();
  if (!go) return;
  go->SetActive(false);
  if (go->transform().parent() != &transform()) go->transform().SetParent(&transform(), false);
}

void EffectPool::Update() {
  // A return asked for at time 10 with a delay of 2 happens in the first frame whose time is 12 or
  // more.
  const float now = time().time;
  for (Slot& s : slots_)
    if (s.out && s.returnAt >= 0 && now >= s.returnAt) PutAway(s);
}

engine::GameObject* EffectPool::Take(const engine::TemplateRef& effect, engine::Vec3 at,
                                     const engine::Quat& rotation, engine::Transform* parent) {
  for (Slot& s : slots_) {
    if (s.out || s.path != effect.path) continue;
    engine::GameObject* go = s.instance.get();
    if (!go || go->IsDestroyRequested()) continue;
    s.out = true;
    s.returnAt = -1;
    // Parent and place are set while the instance is still off, so it does not come on where it
    // was last used.
    go->transform().SetParent(parent, false);
    go->transform().SetPositionAndRotation(at, rotation);
    go->SetActive(true);
    // A reused instance starts over as a fresh one would: its particles from nothing, its bodies
    // at rest.
    for (auto* ps : go->GetComponentsInChildren<engine::ParticleSystem>()) {
      ps->Stop(true);
      if (ps->playOnAwake) ps->Play();
    }
    for (auto* rb : go->GetComponentsInChildren<engine::Rigidbody>()) {
      rb->SetVelocity(engine::Vec3(0));
      rb->SetAngularVelocity(engine::Vec3(0));
    }
    return go;
  }
  return nullptr;
}

// True means the instance belongs to this pool, even if it is already idle, so a second Despawn
// does not go on to destroy it. While it is out, a later call replaces the earlier delay.
bool EffectPool::Return(engine::GameObject* instance, float delay) {
  for (Slot& s : slots_) {
    if (s.instance.get() != instance) continue;
    if (!s.out) return true;
    if (delay > 0)
      s.returnAt = time().time + delay;
    else
      PutAway(s);
    return true;
  }
  return false;
}

engine::GameObject* EffectPool::Spawn(engine::Engine& engine, const engine::TemplateRef& effect,
                                      engine::Vec3 at, const engine::Quat& rotation,
                                      engine::Transform* parent) {
  if (effect.path.empty()) return nullptr;
  if (EffectPool* pool = Instance())
    if (engine::GameObject* go = pool->Take(effect, at, rotation, parent)) return go;
  // An instance made here gets no slot, so Despawn will destroy it.
  const engine::GameObject* prototype = effect.get();
  return prototype ? engine.Instantiate(*prototype, at, rotation, parent) : nullptr;
}

void EffectPool::Despawn(engine::Engine& engine, engine::GameObject* instance, float delay) {
  if (!instance) return;
  if (EffectPool* pool = Instance(); pool && pool->Return(instance, delay)) return;
  engine.Destroy(instance, delay);
}

}  // namespace game
