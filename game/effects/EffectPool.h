#pragma once
// Effect instances (explosions, fire, smoke, wrecks) made when the level loads and reused, so that
// a drone blowing up in the middle of a mission copies no template. Spawn takes an idle instance of
// the template, puts it in place and restarts its particles; Despawn sends it back, at once or
// after a delay. Without a pool in the scene, or with every instance of a template out, Spawn
// instantiates and Despawn destroys, as plain instances are.
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"

namespace game {

class EffectPool : public engine::Component, public engine::SingleInstance<EffectPool> {
 public:
  struct Stock {
    engine::TemplateRef effect;
    int count = 1;
    static void Reflect(engine::RecordBuilder<Stock>& b) {
      b.Field("effect", &Stock::effect).Field("count", &Stock::count);
    }
  };
  // Made at scene start: count idle instances of each effect.
  std::vector<Stock> stock;

  static void Reflect(engine::TypeBuilder<EffectPool>& t);

  void Awake() override;
  void Start() override;
  void Update() override;

  // Makes count more idle instances of the template now (nothing for an empty or missing one).
  void Prewarm(const engine::TemplateRef& effect, int count);
  // Idle instances of the template.
  int IdleCount(const engine::TemplateRef& effect) const;

  // An instance of the template at the place, under parent (the scene's root when null), with its
  // particle systems restarted and its bodies at rest; null for an empty or missing template.
  static engine::GameObject* Spawn(engine::Engine& engine, const engine::TemplateRef& effect, engine::Vec3 at,
                                   const engine::Quat& rotation, engine::Transform* parent = nullptr);
  // Ends an instance after delay seconds of game time: back to its pool when it came from one,
  // else destroyed.
  static void Despawn(engine::Engine& engine, engine::GameObject* instance, float delay = 0);

 private:
  struct Slot {
    engine::Ref<engine::GameObject> instance;
    std::string path;
    bool out = false;
    float returnAt = -1;  // game time of a delayed return; < 0 none
  };
  engine::GameObject* Take(const engine::TemplateRef& effect, engine::Vec3 at, const engine::Quat& rotation,
                           engine::Transform* parent);
  bool Return(engine::GameObject* instance, float delay);
  void PutAway(Slot& slot);

  std::vector<Slot> slots_;
};

}  // namespace game
